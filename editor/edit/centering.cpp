// Centring: the cursor to the window's middle row (CenterWindow), or its line (CenterLine).
#include "editor/edit/centering.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/cursor_steps.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/editor_status.hpp"

namespace {
// Rows from the cursor down to the middle row (negative above it); the ruler does not count,
// but the middle row is never the ruler's.
int rows_to_middle(const WindowInfo* window) {
    int middle = window->top_row + (window->bottom_row - window->top_row + 1) / 2;
    if (middle < first_text_row(window))
        middle = first_text_row(window);
    return middle - window->cursor_row;
}

// The cursor moves to the middle row over the lines shown; the view stays.
void center_cursor(WindowInfo* window) {
    const int n = rows_to_middle(window);
    if (n == 0 || (n > 0 && window->line_number + n > window->file->line_count))
        return;
    show_line(window);
    window->cursor_row = static_cast<int16_t>(window->cursor_row + n);
    for (int i = 0; i < n; ++i)
        step_down(window);
    for (int i = 0; i > n; --i)
        step_up(window);
    show_cursor_line(window);
}
} // namespace

void center_line(WindowInfo* window) {
    const int n = rows_to_middle(window);
    if (n == 0)
        return;
    window->cursor_row = static_cast<int16_t>(window->cursor_row + n);
    if (row_offset(window) + 1 > window->line_number)
        window->cursor_row = static_cast<int16_t>(window->line_number + first_text_row(window) - 1);
    request_repaint(window);
}

int16_t center_window(WindowInfo* window) {
    const int16_t command = editor_status.command;
    if (command == CENTER_WINDOW)
        center_cursor(window);
    else
        center_line(window);
    return 0;
}
