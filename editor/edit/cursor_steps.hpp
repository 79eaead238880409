// Cursor steps: moving a window's cursor line one line at a time with its number and offset.
#pragma once

#include "editor/text/line_cursor.hpp"

#include <cstdint>

// Rows from the first text row down to the cursor.
inline int row_offset(const WindowInfo* window) {
    return window->cursor_row - first_text_row(window);
}

// Line 1 is shown on the first text row: the view cannot move further up.
inline bool shows_line_one(const WindowInfo* window) {
    return row_offset(window) + 1 >= window->line_number;
}

// Asks the next screen update to repaint the window, keeping any request for the others.
inline void request_repaint(WindowInfo* window) {
    window->file->display_state =
        static_cast<int16_t>(window->file->display_state | REPAINT_CURRENT);
}

// The highest line column the cursor may reach.
int max_line_col();

// Builds and shows the window's ruler again after first_col may have changed.
void rebuild_ruler(WindowInfo* window);
