// Reading video memory back in unit tests: characters and attributes of cells and rows.
#pragma once

#include "common/configuration_area.hpp"

#include <cstdint>
#include <string>

// Gives each of the 14 colour entries its own attribute (0x10 + index), so that a test can
// tell every colour from every other.
void use_distinct_colors();
uint8_t distinct(ColorEntry entry);

// The characters of columns first..last of a row.
std::string screen_text(int row, int first, int last);
// The attribute of one cell, and the attributes of columns first..last as a string of
// letters: '.' for attr_dot, 'X' for attr_x, '?' for anything else.
uint8_t attribute_at(int row, int col);
std::string attribute_pattern(int row, int first, int last, uint8_t attr_dot, uint8_t attr_x);
// An expected row: text put into line at col, over what was there.
void place(std::string& line, int col, const std::string& text);
