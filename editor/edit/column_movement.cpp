// Column movement: the cursor along its line and the view sideways.
#include "editor/edit/column_movement.hpp"

#include "editor/edit/cursor_steps.hpp"

#include "editor/screen/ruler.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

namespace {
// Moves the cursor along its line by keeping three values in step: line_col is first_col plus the
// cursor's distance from start_col. A move therefore changes line_col together with either
// cursor_col or first_col, or hands the new column to set_column. When first_col may have changed,
// the ruler is rebuilt last.
int window_width(const WindowInfo* window) {
    return window->end_col - window->start_col + 1;
}

// Compares with the first_col saved before the steps, so a move of several cells rebuilds the
// ruler once at most.
int16_t finish(WindowInfo* window, int old_first_col) {
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
    return 0;
}
} // namespace

// A step left or right over a whole character: its cells (1 but for a wide one).
int16_t CharLeft(WindowInfo* window) {
    const int old_first_col = window->first_col;
    // With a wide character on cells 4 and 5 and the cursor at 6, the character found at 5 starts
    // at 4, giving two steps.
    const int steps = window->line_col - character_at(window, window->line_col - 1).first;
    for (int i = 0; i < steps; ++i) {
        if (window->cursor_col > window->start_col) {
            // Called while cursor_col still holds the old column.
            hide_ruler_pointer(window);
            --window->cursor_col;
            --window->line_col;
        } else if (window->line_col > 0) {
            --window->line_col;
            --window->first_col;
            request_repaint(window);
        }
    }
    return finish(window, old_first_col);
}

int16_t CharRight(WindowInfo* window) {
    const int old_first_col = window->first_col;
    const ColumnSpan here = character_at(window, window->line_col);
    // Counts from the cursor to the cell after the character: a wide one starting at 4 takes two
    // steps from 4, but one from 5.
    const int steps = here.first + here.cells - window->line_col;
    for (int i = 0; i < steps && window->line_col < max_line_col(); ++i) {
        if (window->cursor_col < window->end_col) {
            hide_ruler_pointer(window);
            ++window->cursor_col;
            ++window->line_col;
        } else {
            ++window->line_col;
            ++window->first_col;
            request_repaint(window);
        }
    }
    return finish(window, old_first_col);
}

int16_t PanLeft(WindowInfo* window) {
    // cursor_col stays, so line_col has to move with the view.
    if (window->first_col > 0) {
        --window->first_col;
        --window->line_col;
        request_repaint(window);
        rebuild_ruler(window);
    }
    return 0;
}

int16_t PanRight(WindowInfo* window) {
    if (window->line_col < max_line_col()) {
        ++window->line_col;
        ++window->first_col;
        request_repaint(window);
        rebuild_ruler(window);
    }
    return 0;
}

int16_t HorizontalScreenRight(WindowInfo* window) {
    const int width = window_width(window);
    // A whole screen or nothing: the move is dropped if it would pass the last column.
    if (window->line_col + width <= max_line_col()) {
        window->line_col = static_cast<int16_t>(window->line_col + width);
        window->first_col = static_cast<int16_t>(window->first_col + width);
        request_repaint(window);
        set_column(window, window->line_col, window->cursor_col);
        rebuild_ruler(window);
    }
    return 0;
}

int16_t HorizontalScreenLeft(WindowInfo* window) {
    const int width = window_width(window);
    if (window->line_col - width >= 0) {
        window->line_col = static_cast<int16_t>(window->line_col - width);
        // Stops at 0, so the view may move less than line_col: with width 80, line_col 90 and
        // first_col 30 become 10 and 0. cursor_col no longer matches then, which is why set_column
        // follows.
        window->first_col =
            static_cast<int16_t>(window->first_col > width ? window->first_col - width : 0);
        request_repaint(window);
    } else if (window->first_col != 0) {
        // Less than a screen from column 0, line_col stays and only the view goes back; the column
        // is below width, so it still fits in the window.
        window->first_col = 0;
        request_repaint(window);
    }
    set_column(window, window->line_col, window->cursor_col);
    rebuild_ruler(window);
    return 0;
}

int16_t BegOfLine(WindowInfo* window) {
    const CursorText line = cursor_line_text(window);
    int column = is_blank_text(line.text, line.length) ? 0 : leading_width(line.text, line.length);
    // A second press goes on to column 0: with an indentation of 4, the cursor goes from 10 to 4,
    // then to 0.
    if (window->line_col == column)
        column = 0;
    set_column(window, column, window->cursor_col);
    rebuild_ruler(window);
    return 0;
}

int16_t EndOfLine(WindowInfo* window) {
    const CursorText line = cursor_line_text(window);
    // Kept in scope for column_of_index, which is not passed the file itself.
    const MeasuredFile measured(window->file);
    const int width =
        line.text == nullptr ? 0 : column_of_index(line.text, line.length, line.length);
    set_column(window, width, window->start_col + width - window->first_col);
    rebuild_ruler(window);
    return 0;
}
