// The characters of a text (a line, a name). In a code-page-437 file a byte is a character and a
// column; in a UTF-8 file a character is one to four bytes (with the combining marks that draw with
// it) and takes one cell, or two when wide, and every column counts cells. A byte that starts no
// valid sequence is a character of its own, one cell. Past the end of a line every column is
// a byte (of the blanks it would be padded with). Every function here, given utf8 false,
// answers as a byte per column would: index and column are the same.
#pragma once

#include <cstdint>

// One character, mark included: its bytes, its cells, its first code point (the byte itself
// in code page 437 and for a raw byte), and whether it is a byte that starts no valid sequence.
struct TextChar {
    int bytes;
    int cells;
    char32_t code;
    bool raw;
};
// The character that starts at index (inside the text).
TextChar text_char(const char* text, int length, int index, bool utf8);
// Where the character after the one at index begins (index + 1 past the end).
int next_char(const char* text, int length, int index, bool utf8);
// Where the character before index begins (index - 1 past the end, 0 at 0).
int prev_char(const char* text, int length, int index, bool utf8);
// The start of the character that holds the byte at index (index itself past the end).
int char_start(const char* text, int length, int index, bool utf8);

// The cell column at which the byte at index is shown (a byte past the end: one cell each).
int column_at(const char* text, int length, int index, bool utf8);
// The index of the character that covers a cell column (its first byte, also for the second
// cell of a wide character); past the end, length plus the columns beyond.
int index_at(const char* text, int length, int column, bool utf8);
// The column a cursor at column stands at: the first cell of the character covering it.
int cursor_column(const char* text, int length, int column, bool utf8);
// The cells of a text.
int text_cells(const char* text, int length, bool utf8);
// The longest start of the text of at most limit bytes that ends between characters: a cut
// at limit moves back to the first byte of a sequence it would split.
int cut_between(const char* text, int length, int limit, bool utf8);
// The bytes of the cells column..column+width-1 into out (room for length + width bytes): a
// character wholly inside is copied, each cell of one that an edge cuts through and each cell
// past the end is a blank. Returns the bytes written.
int cells_between(const char* text, int length, int column, int width, bool utf8, char* out);
// Whether a text is all ASCII (each byte a character and a cell in either encoding), at a
// glance: eight bytes a step.
bool ascii_text(const char* text, int length);
// The code points of the marks that draw with a character c that starts at text (at most max
// of them). Returns how many.
int char_marks(const char* text, const TextChar& c, char32_t* marks, int max);
