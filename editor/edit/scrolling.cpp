// Scrolling: paging and moving the view a line at a time.
#include "editor/edit/scrolling.hpp"

#include "editor/edit/cursor_steps.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/show_line.hpp"

// Moves the view by changing the current line, cursor_row or both; the line on the first text row
// follows from the two. Paging and panning step the line and keep the row where they can, while
// the line scrolls keep the line and shift the row until the cursor reaches an edge. Moves that
// shift the view by one line try scroll_view first and fall back on a full repaint, which paging
// asks for directly.
int16_t ScreenDown(WindowInfo* window) {
    LineCursor cursor = cursor_of(window);
    int n = 0;
    // Steps a separate cursor, so a refusal below leaves the window untouched.
    while (n < window->page_lines && cursor.line->next() != nullptr) {
        cursor.down();
        ++n;
    }
    // The cursor can rise only as many rows as it stands below the first text row. With page_lines
    // 20 and 8 lines left, offset 12 just suffices and ends on the first text row; offset 11 is
    // refused.
    if (row_offset(window) + n < window->page_lines)
        return -1;
    set_cursor_line(window, cursor);
    window->cursor_row = static_cast<int16_t>(window->cursor_row + n - window->page_lines);
    request_repaint(window);
    return 0;
}

int16_t ScreenUp(WindowInfo* window) {
    if (shows_line_one(window))
        return -1;
    int32_t target = window->line_number - window->page_lines;
    if (target < row_offset(window) + 1)
        target = row_offset(window) + 1;
    while (window->line_number > target)
        step_up(window);
    request_repaint(window);
    return 0;
}

int16_t ScrollDnLine(WindowInfo* window) {
    const int old_cursor_row = window->cursor_row;
    if (window->cursor_row <= first_text_row(window)) {
        if (window->current_line->next() == nullptr)
            return -1;
        // The cursor line is about to leave at the top, so the cursor takes the next line and
        // keeps its row.
        step_down(window);
    } else {
        --window->cursor_row;
    }
    if (!scroll_view(window, 1, old_cursor_row))
        request_repaint(window);
    return 0;
}

int16_t ScrollUpLine(WindowInfo* window) {
    if (window->line_number <= 1)
        return -1;
    if (shows_line_one(window)) {
        // The view cannot move; the cursor goes up instead. The two lines are repainted in
        // sync mode too, so that no window is left showing two cursor lines.
        show_line(window);
        step_up(window);
        --window->cursor_row;
        show_cursor_line(window);
        return 0;
    }
    const int old_cursor_row = window->cursor_row;
    // On the bottom row the cursor line would leave the view, so the cursor takes the line above;
    // elsewhere it follows its line down a row.
    if (window->cursor_row >= window->bottom_row)
        step_up(window);
    else
        ++window->cursor_row;
    if (!scroll_view(window, -1, old_cursor_row))
        request_repaint(window);
    return 0;
}

int16_t PanUp(WindowInfo* window) {
    if (shows_line_one(window))
        return -1;
    step_up(window);
    // The row is unchanged, so line and view move together and the cursor stays put on the screen.
    if (!scroll_view(window, -1, window->cursor_row))
        request_repaint(window);
    return 0;
}

int16_t PanDn(WindowInfo* window) {
    if (window->current_line->next() == nullptr)
        return -1;
    step_down(window);
    if (!scroll_view(window, 1, window->cursor_row))
        request_repaint(window);
    return 0;
}
