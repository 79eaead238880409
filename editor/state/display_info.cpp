// DisplayInfo: the one record of screen geometry, colours, adapter and cursor shapes.
#include "editor/state/display_info.hpp"

#include "platform/screen.hpp"

DisplayInfo display_info;

int layout_top() {
    return screen_rows() > Screen::CLASSIC_ROWS ? (screen_rows() - Screen::CLASSIC_ROWS) / 2 : 0;
}

int layout_left() {
    const int columns = display_info.screen_columns;
    return columns > Screen::CLASSIC_COLUMNS ? (columns - Screen::CLASSIC_COLUMNS) / 2 : 0;
}
