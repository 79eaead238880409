// Drawing primitives: cells of video memory, the hardware cursor and the border, and the
// pop-up helpers kwecfg's screens are drawn with. Everything is clipped to the screen.
#pragma once

#include "platform/screen.hpp"

#include <cstdint>

// One saved row: a cell value (4 bytes) and an attribute byte for each cell of the widest
// screen, then the screen's generation, so that a row saved before a resize is not put back
// after it.
constexpr int ROW_CELL_BYTES = 5;
constexpr int ROW_BYTES = ROW_CELL_BYTES * Screen::MAX_COLUMNS + 4;

void put_char(uint8_t ch, int col, int row, uint8_t attr);
// Stores a cell value as it is (a glyph, UNICODE_CELL | code point, WIDE_TAIL, a cluster).
void put_cell(char32_t character, int col, int row, uint8_t attr);
// A character of UTF-8 text at (row, col) with the marks that draw with it (marks may be
// null when count is 0): one cell, or two when wide, the second a WIDE_TAIL. A wide character
// that the last column would cut shows as a blank there. Returns the cells written.
int put_character(char32_t code_point, const char32_t* marks, int count, int col, int row,
                  uint8_t attr);
// Text in UTF-8 (a file name in a UTF-8 locale) from (row, col) up to the last column, as
// put_string writes code page 437: each character in its cells, a byte that starts no valid
// sequence as its code-page-437 glyph. Returns the cells written.
int put_utf8_string(const char* text, int row, int col, uint8_t attr);
// Writes from col until the text ends, a newline is met, or the last column was written.
void put_string(const char* text, int row, int col, uint8_t attr);
// kwecfg's name for put_string: the text's characters from (row, col) up to the last column.
inline void put_text(const char* text, int row, int col, uint8_t attr) {
    put_string(text, row, col, attr);
}
void clear_to_end(int col, int row, uint8_t attr);
// Changes the attribute of count cells (at least one) from (row, col), keeping characters.
void set_cell_attributes(int col, int row, int count, uint8_t attr);
// The cells of row from col to the last column, into a buffer of ROW_BYTES. A row saved
// before the screen changed size is not put back: restore_row then asks for a repaint
// (Screen::repaint_requested) instead.
void save_row(int col, int row, uint8_t* buffer);
void restore_row(int col, int row, const uint8_t* buffer);
void clear_screen();               // every cell blank with attribute 07h
void set_cursor(int col, int row); // (0xFF, 0xFF) hides the cursor
void set_cursor_shape(uint16_t shape);
void set_border(uint8_t colour);

// One entry of a list of texts drawn together; a list ends with an entry whose text is null.
struct TextItem {
    int row;
    int col;
    const char* text;
};
void put_text_list(int row_offset, int col_offset, const TextItem* list, uint8_t attr);

// A single-line frame of width x height cells (corners included) with its top left corner at
// (row, col); the inside is cleared to blanks with attribute 07h.
void draw_box(int col, int row, int width, int height, uint8_t attr);

// A stack of saved rectangles of cells, for pop-ups of at most 80 x 25 cells. save_area is
// false (nothing saved) when the stack is full; restore_area puts back the rectangle saved
// last and is false when the stack is empty.
constexpr int SAVED_AREA_DEPTH = 8;
bool save_area(int col, int row, int width, int height);
bool restore_area();

// Cells stored into video memory so far, by every primitive: the cost of painting.
uint64_t cells_written();
