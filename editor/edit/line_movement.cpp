// Line movement: the cursor one line up or down, and to the top or bottom of the window.
#include "editor/edit/line_movement.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/window_position.hpp"

#include "editor/edit/cursor_steps.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/show_line.hpp"

namespace {
// LineUp without the write-back and the synchronisation.
int16_t move_up(WindowInfo* window) {
    if (window->line_number <= 1)
        return -1;
    const bool on_first_row = window->cursor_row <= first_text_row(window);
    // The old line has to be redrawn while the window still points at it; show_cursor_line draws
    // the new one after the step.
    if (!on_first_row)
        show_line(window);
    step_up(window);
    if (!on_first_row) {
        --window->cursor_row;
        show_cursor_line(window);
    } else if (!scroll_view(window, -1, window->cursor_row)) {
        request_repaint(window);
    }
    return 0;
}

// line_down_step after its write-back.
int16_t move_down(WindowInfo* window) {
    const bool on_bottom_row = window->cursor_row >= window->bottom_row;
    if (window->current_line->next() == nullptr) {
        // On the end-of-file line: the view moves down a row under the cursor.
        if (on_bottom_row)
            request_repaint(window);
        // The current line stays the same, so a smaller cursor_row alone shifts the view: going
        // from row 10 to 9 moves the text up one row. On the first text row there is no room left
        // to shift.
        if (window->cursor_row > first_text_row(window)) {
            --window->cursor_row;
            request_repaint(window);
        }
        // Callers get -1 even when the view has just moved, because the cursor found no next line.
        return -1;
    }
    if (!on_bottom_row)
        show_line(window);
    step_down(window);
    if (!on_bottom_row) {
        ++window->cursor_row;
        show_cursor_line(window);
    } else if (!scroll_view(window, 1, window->cursor_row)) {
        request_repaint(window);
    }
    return 0;
}

int16_t stored_leading_width(const LineNode* line) {
    return is_sentinel(line) ? 0 : leading_width(line->text(), line->length());
}
} // namespace

int16_t line_down_step(WindowInfo* window) {
    // The buffer is stored before the cursor leaves its line; if that fails, neither cursor nor
    // view moves.
    if (write_back(window) != 0)
        return -1;
    return move_down(window);
}

int16_t LineDown(WindowInfo* window) {
    return move_down(window);
}

int16_t LineUp(WindowInfo* window) {
    return move_up(window);
}

int16_t BegNextLine(WindowInfo* window) {
    window->line_col = 0;
    int16_t status = move_down(window);
    // This runs even after a failed move, so on the end-of-file line the cursor still goes to
    // column 0 while -1 is returned.
    set_column(window, window->line_col, window->cursor_col);
    rebuild_ruler(window);
    return status;
}

int16_t NextLine(WindowInfo* window) {
    int16_t status = move_down(window);
    // Measured after the move, so the indentation is that of the line arrived at, taken from its
    // stored text.
    set_column(window, stored_leading_width(window->current_line), window->cursor_col);
    rebuild_ruler(window);
    return status;
}

int16_t TopOfScreen(WindowInfo* window) {
    show_line(window);
    while (window->cursor_row > first_text_row(window) && window->line_number >= 2) {
        step_up(window);
        --window->cursor_row;
    }
    show_cursor_line(window);
    return 0;
}

int16_t BotOfScreen(WindowInfo* window) {
    if (is_sentinel(window->current_line)) {
        // From the end-of-file line the cursor goes back to the last real line; with no line
        // above, it stays and the result is still 0.
        move_up(window);
    } else {
        show_line(window);
        // Stops short of the end-of-file line when the text ends above the bottom row.
        while (window->cursor_row < window->bottom_row &&
               !is_sentinel(window->current_line->next())) {
            step_down(window);
            ++window->cursor_row;
        }
        show_cursor_line(window);
    }
    return 0;
}
