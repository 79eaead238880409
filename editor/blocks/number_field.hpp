// NumberBlock's numbers: read from an answer, written into a field of the box's width.
#pragma once

#include <cstdint>

// Leading blanks, an optional sign, decimal digits up to the first other character; no
// digits give 0. Values wrap modulo 2^32.
int32_t read_number(const char* text);
// value + increment, wrapping modulo 2^32.
int32_t add_wrapping(int32_t value, int32_t increment);
// value in decimal into width columns of field (no terminator), blank-filled: left-justified
// numbers lose their rightmost digits when too wide, right-justified ones their leftmost.
void format_number_field(char* field, int width, int32_t value, bool right);
