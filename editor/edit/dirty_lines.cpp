// NextDirtyLine and PrevDirtyLine: the nearest line changed since the last save.
#include "editor/edit/dirty_lines.hpp"

#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/window_position.hpp"

namespace {
// The search starts at the line after (or before) the cursor line; the dispatch has
// written the line buffer back.
bool find_dirty(LineCursor& cursor, bool forward) {
    if (forward) {
        if (is_sentinel(cursor.line))
            return false;
        for (cursor.down(); !is_sentinel(cursor.line); cursor.down())
            if (cursor.line->dirty() == 1)
                return true;
        return false;
    }
    while (cursor.number > 1) {
        cursor.up();
        if (cursor.line->dirty() == 1)
            return true;
    }
    return false;
}

int16_t go_to_dirty_line(WindowInfo* window, bool forward) {
    WindowInfo before;
    copy_window(&before, window);
    LineCursor cursor = cursor_of(window);
    if (!find_dirty(cursor, forward)) {
        warning(window, "No dirty lines found");
        return -1;
    }
    window->line_offset = cursor.offset;
    // line_col is a display column already.
    move_to_found_column(window, cursor.line, cursor.number, window->line_col);
    rebuild_ruler(window);
    if (window->line_number != before.line_number && window->file->display_state == REPAINT_NONE) {
        show_line(&before);
        show_cursor_line(window);
    }
    return 0;
}
} // namespace

int16_t NextDirtyLine(WindowInfo* window) {
    return go_to_dirty_line(window, true);
}

int16_t PrevDirtyLine(WindowInfo* window) {
    return go_to_dirty_line(window, false);
}
