// DisplayInfo: screen geometry, the colour set in use, the adapter and the cursor shapes.
#pragma once

#include "common/configuration_area.hpp"

#include <cstdint>

enum Adapter : int16_t { MDA = 0, CGA = 1, EGA = 2, VGA = 3 };

struct DisplayInfo {
    int16_t last_row; // last screen row windows may use
    int16_t screen_columns;
    int16_t max_line_length; // longest line the editing commands allow
    int16_t mode_line_row;   // row of the status line
    int16_t colors[COLOR_COUNT];
    int16_t saved_border;
    int16_t adapter;
    int16_t overwrite_cursor;
    int16_t insert_cursor;
};

extern DisplayInfo display_info;

// The attribute of one entry of the colour set in use.
inline uint8_t color(ColorEntry entry) {
    return static_cast<uint8_t>(display_info.colors[static_cast<int>(entry)]);
}

inline int last_column() {
    return display_info.screen_columns - 1;
}

inline int screen_rows() {
    return display_info.mode_line_row + 1;
}

// Screens laid out for 80 x 25 alone (the help screen, the sign-on box, the directory list,
// the critical-error box) stand in the middle of a larger screen: the screen row and column
// of their row 0 and column 0. On a smaller screen they start at the top left.
int layout_top();
int layout_left();
