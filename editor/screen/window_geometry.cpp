// Window geometry: text rows, page size, the vertical flag, and keeping the cursor inside.
#include "editor/screen/window_geometry.hpp"

#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>

// Derives text row count, page size and vertical flag from a window's bounds, and puts the cursor
// back inside them. Both end rows count as part of the window. set_area refreshes only the
// vertical flag, so page size, ruler and cursor need their own calls after a change of bounds.
int text_rows(const WindowInfo* window) {
    return window->bottom_row - first_text_row(window) + 1;
}

void set_page_lines(WindowInfo* window) {
    // At least 1, so an overlap as large as the window still leaves a page of one line.
    window->page_lines =
        static_cast<int16_t>(std::max(1, text_rows(window) - editor_status.page_overlap));
}

void set_vertical(WindowInfo* window) {
    window->vertical = window->start_col != 0 || window->end_col != last_column();
}

void fit_ruler(WindowInfo* window) {
    if (window->bottom_row - window->top_row < 1)
        window->ruler = 0;
}

void set_area(WindowInfo* window, int top_row, int bottom_row, int start_col, int end_col) {
    window->top_row = static_cast<int16_t>(top_row);
    window->bottom_row = static_cast<int16_t>(bottom_row);
    window->start_col = static_cast<int16_t>(start_col);
    window->end_col = static_cast<int16_t>(end_col);
    set_vertical(window);
}

void place_cursor_row(WindowInfo* window, int distance) {
    int deepest =
        static_cast<int>(std::min<int64_t>(text_rows(window) - 1, window->line_number - 1));
    distance = std::clamp(distance, 0, std::max(0, deepest));
    window->cursor_row = static_cast<int16_t>(first_text_row(window) + distance);
}

void place_cursor_col(WindowInfo* window, int distance) {
    set_column(window, window->line_col, window->start_col + distance);
}
