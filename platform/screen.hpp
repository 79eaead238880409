// Video memory: the text screen of cells the editor draws into, as many rows and columns as
// the terminal has (80 x 25 on the PC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a cell shows. Below 100h a code-page-437 glyph (the editor's own screens, the text of a
// code-page-437 file); UNICODE_CELL | a code point for a character of UTF-8 text (ASCII is
// stored as its glyph, the same in both); WIDE_TAIL in the cell a wide character's second
// half covers, drawn with the cell before it; CLUSTER_CELL | an index into the screen's
// clusters for a character with the marks that draw with it.
constexpr char32_t UNICODE_CELL = 0x01000000;
constexpr char32_t WIDE_TAIL = 0x02000000;
constexpr char32_t CLUSTER_CELL = 0x04000000;
constexpr char32_t CELL_VALUE = 0x00FFFFFF;

constexpr char32_t unicode_cell(char32_t code_point) {
    return code_point < 0x80 ? code_point : UNICODE_CELL | code_point;
}

struct Cell {
    char32_t character = ' ';
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// The cells of a screen, row after row: cells[row][col]. Rows are contiguous, so that a block
// of rows can be moved at once.
class CellGrid {
public:
    CellGrid(int rows, int columns);

    std::span<Cell> operator[](int row) {
        return {m_cells.data() + static_cast<size_t>(row) * m_columns,
                static_cast<size_t>(m_columns)};
    }
    std::span<const Cell> operator[](int row) const {
        return {m_cells.data() + static_cast<size_t>(row) * m_columns,
                static_cast<size_t>(m_columns)};
    }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Every cell blank in 07h. False, and nothing changed, when the memory cannot be had.
    bool resize(int rows, int columns);

private:
    std::vector<Cell> m_cells;
    int m_rows;
    int m_columns;
};

// The one text screen. Editor code writes cells here and never talks to a terminal;
// the console backend decides what reaches the terminal.
struct Screen {
    // The PC's text screen, and the size of the screens laid out for it alone.
    static constexpr int CLASSIC_ROWS = 25;
    static constexpr int CLASSIC_COLUMNS = 80;
    // The smallest screen the editor lays itself out on.
    static constexpr int MIN_ROWS = 12;
    static constexpr int MIN_COLUMNS = 40;
    // The largest: a terminal beyond it shows the rest blank. Below 256 rows the cursor
    // position (FFh, FFh) is never on the screen, so it still means hidden.
    static constexpr int MAX_ROWS = 255;
    static constexpr int MAX_COLUMNS = 2048;

    Screen() : Screen(CLASSIC_ROWS, CLASSIC_COLUMNS) {}
    Screen(int rows, int columns) : cells(rows, columns) {}

    int rows() const { return cells.rows(); }
    int cols() const { return cells.columns(); }
    // A new size (clamped to MIN and MAX), every cell blank; counts as a new generation.
    // False when the memory cannot be had: the screen keeps its size and its cells.
    bool resize(int rows, int columns);
    // Changes with every resize: a saved row of an older generation is stale.
    uint32_t generation() const { return m_generation; }

    CellGrid cells;
    int cursor_row = 0; // -1 when hidden (the BIOS position FFh, FFh)
    int cursor_col = 0;
    uint16_t cursor_shape = 0x0607; // start scan line * 256 + end scan line
    uint8_t border = 0;
    // Set when a saved row of an older generation was not put back: what it would have
    // covered must be painted again. Whoever paints the whole screen clears it. The row is
    // the last one not put back.
    bool repaint_requested = false;
    int stale_row = -1;

private:
    uint32_t m_generation = 0;
};

Screen& video_memory();

// The cell value of a character with the marks that draw with it: CLUSTER_CELL | its index in
// a table kept for the life of the program, the same index each time the same characters come.
char32_t cluster_cell(char32_t base, const char32_t* marks, int count);
// The characters of a cluster cell, base first.
const std::u32string& cluster_characters(char32_t cell);

// The characters that show a cell on a terminal, base first, none of them a control or one
// that changes how many columns the terminal gives them: a code-page-437 glyph's character;
// a Unicode cell's character; a cluster's base and the combining marks a terminal draws on
// it (joiners, variation selectors and format characters among them left out, at most
// SHOWN_CHARACTERS in all). A C0 control or DEL stands as its code-page-437 glyph; another
// control, a surrogate, a noncharacter or a character a terminal gives no column of its own
// as U+FFFD; a lone combining mark is drawn on a space. A WIDE_TAIL shows nothing: 0.
constexpr int SHOWN_CHARACTERS = 8;
int shown_characters(char32_t cell, char32_t* out);

// Scrolls the rectangle of rows top..bottom and columns left..right of video memory by `lines`
// rows (BIOS functions 06h and 07h): up when positive, down when negative. The rows that come
// in are blanks in attr. Clipped to the screen.
void scroll_cells(int top, int left, int bottom, int right, int lines, uint8_t attr);
