// Drawing primitives of the editor: the platform's cells, cursor and border, and the ones the
// editor adds: a window's row, a framed box in one colour.
#pragma once

#include "platform/characters.hpp"
#include "platform/video.hpp"

#include <cstddef>
#include <cstdint>

struct WindowInfo;

// Blanks the window's cursor row between its start and end columns.
void clear_window_row(const WindowInfo* window, uint8_t attr);

// The platform's single-line frame with its inside blank in the frame's own attribute (the
// platform's box clears its inside to 07h).
void draw_framed_box(int top, int left, int height, int width, uint8_t attr);

// Whether file names and prompt answers are UTF-8: the locale's character set is (asked once).
// Otherwise they are code-page-437 bytes, a byte a cell.
bool names_utf8();
// For tests: as if the locale's character set were UTF-8 or not.
void set_names_utf8(bool utf8);
// One character of a name or an answer: a byte in code page 437, a character with its marks
// in UTF-8 (one byte that starts no valid sequence is a character of its own).
TextChar name_char(const char* text, size_t length);
// The cells of length bytes of a name.
int name_cells(const char* text, size_t length);
// The longest start of length bytes of a name that fits in width cells, cut between
// characters: its bytes and its cells.
struct NameFit {
    size_t bytes;
    int cells;
};
NameFit fit_name(const char* text, size_t length, int width);
// At most width cells of length bytes of a name from (row, col), cut between characters (a
// wide character that would be halved is left out), every byte a glyph of its own, a
// control byte included. Returns the cells written.
int put_name_part(const char* text, size_t length, int width, int row, int col, uint8_t attr);
// A text that may hold a name (a message) from (row, col) up to the last column or a newline:
// put_utf8_string when names are UTF-8, else put_string. Returns the cells written.
int put_name_text(const char* text, int row, int col, uint8_t attr);
