// Tab expansion and compression of lines, and conversion between columns and indexes.
#pragma once

#include <cstdint>

struct TextSpan {
    const char* text;
    int16_t length;
};

TextSpan expanded_copy(const char* text, int length);
TextSpan compress_tabs(const char* text, int length);
void expand_line_buffer();
void compress_line_buffer();
int16_t column_of_index(const char* text, int index);
int16_t index_of_column(const char* text, int length, int column);
