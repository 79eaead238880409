// Measuring texts: word separators, leading blanks, display width, blank lines.
#pragma once

#include <cstdint>

int16_t is_word_separator(uint8_t c);
// Widths count columns: in a UTF-8 current file a character's cells, a tab to the next
// PTabSize stop when InflateTabs is on.
int16_t leading_width(const char* text, int length);
int16_t display_width(const char* text, int length);
int16_t is_blank_text(const char* text, int length);

// The loaded line buffer in the current file's columns: the index of the character that
// covers a column (past the end a byte a column), the column of an index, and its width.
int buffer_index(int column);
int buffer_column(int index);
int buffer_cells();
