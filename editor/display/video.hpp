// Drawing primitives: cells of video memory, the hardware cursor and the border.
#pragma once

#include <cstdint>

struct WindowInfo;

constexpr int ROW_BYTES = 160; // one saved row: 80 cells of character and attribute

void put_char(uint8_t ch, int col, int row, uint8_t attr);
// Writes from col until the text ends, a newline is met, or the last column was written.
void put_string(const char* text, int row, int col, uint8_t attr);
void clear_to_end(int col, int row, uint8_t attr);
void clear_window_row(const WindowInfo* window, uint8_t attr);
void set_cell_attributes(int col, int row, int count, uint8_t attr);
void save_row(int col, int row, uint8_t* buffer);
void restore_row(int col, int row, const uint8_t* buffer);
void clear_screen();
void set_cursor(int col, int row); // (0xFF, 0xFF) hides the cursor
void set_cursor_shape(uint16_t shape);
void set_border(uint8_t colour);

// Cells stored into video memory so far, by every primitive: the cost of painting.
uint64_t cells_written();
