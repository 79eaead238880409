// Video memory: the 25 x 80 text screen of cells the editor draws into.
#pragma once

#include <cstdint>

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// The one text screen. Editor code writes cells here and never talks to a terminal;
// the console backend decides what reaches the terminal.
struct Screen {
    static constexpr int ROWS = 25;
    static constexpr int COLUMNS = 80;

    Cell cells[ROWS][COLUMNS];
    int cursor_row = 0; // -1 when hidden (the BIOS position FFh, FFh)
    int cursor_col = 0;
    uint16_t cursor_shape = 0x0607; // start scan line * 256 + end scan line
    uint8_t border = 0;
};

Screen& video_memory();

// Scrolls the rectangle of rows top..bottom and columns left..right of video memory by `lines`
// rows (BIOS functions 06h and 07h): up when positive, down when negative. The rows that come
// in are blanks in attr. Clipped to the screen.
void scroll_cells(int top, int left, int bottom, int right, int lines, uint8_t attr);
