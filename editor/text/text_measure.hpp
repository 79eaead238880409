// Measuring texts: word separators, leading blanks, display width, blank lines.
#pragma once

#include <cstdint>

int16_t is_word_separator(uint8_t c);
int16_t leading_width(const char* text, int length);
int16_t display_width(const char* text, int length);
int16_t is_blank_text(const char* text, int length);
