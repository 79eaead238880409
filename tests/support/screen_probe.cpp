// Reading video memory back in unit tests: characters and attributes of cells and rows.
#include "tests/support/screen_probe.hpp"

#include "editor/state/display_info.hpp"
#include "platform/screen.hpp"

// Gives tests a way to compare painted cells with plain strings. use_distinct_colors fills the
// colour table with values that distinct computes again for one entry, so an attribute read back
// from video memory identifies its colour. Cells are read without clipping, so rows and columns
// must be on the screen.
void use_distinct_colors() {
    for (int i = 0; i < COLOR_COUNT; ++i)
        display_info.colors[i] = static_cast<int16_t>(0x10 + i);
}

uint8_t distinct(ColorEntry entry) {
    return static_cast<uint8_t>(0x10 + static_cast<int>(entry));
}

std::string screen_text(int row, int first, int last) {
    std::string text;
    for (int col = first; col <= last; ++col)
        text += static_cast<char>(video_memory().cells[row][col].character);
    return text;
}

uint8_t attribute_at(int row, int col) {
    return video_memory().cells[row][col].attribute;
}

std::string attribute_pattern(int row, int first, int last, uint8_t attr_dot, uint8_t attr_x) {
    std::string pattern;
    for (int col = first; col <= last; ++col) {
        uint8_t a = attribute_at(row, col);
        pattern += a == attr_dot ? '.' : a == attr_x ? 'X' : '?';
    }
    return pattern;
}

void place(std::string& line, int col, const std::string& text) {
    // Overwrites in place: "ab" at column 1 of "....." gives ".ab..". A col beyond the end of line
    // throws std::out_of_range.
    line.replace(col, text.size(), text);
}
