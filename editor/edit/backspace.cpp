// BackSpace: deletes left of the cursor, un-indents, or joins the line to the one above.
#include "editor/edit/backspace.hpp"

#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/input/prompt.hpp"

#include "editor/edit/line_links.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"
#include "editor/text/window_position.hpp"

#include <cstring>

namespace {
// BackSpace in column 0: the cursor line is appended to the line above.
int16_t join_to_line_above(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (window->line_number == 1)
        return -1;
    LineNode* line = window->current_line;
    LineNode* above = line->prev();
    // The line above as the buffer will hold it (expanded when tab inflation is on), so that
    // the joined line stays within the limit on the screen too.
    const int above_length = expanded_copy(above->text(), above->length()).length;
    if (above_length + es.buffer_length + 2 >= display_info.max_line_length) {
        warning(window, "cannot combine lines");
        return -1;
    }
    file->modified = 1;
    if (write_back(window) != 0)
        return -1;

    step_up(window);
    above->set_dirty(1);
    load_cursor_line(window);
    const int join_col = es.buffer_length;
    // The stored text may hold tabs; the next editing step expands the buffer again.
    if (line->length() > 0)
        std::memcpy(es.line_buffer + join_col, line->text(), line->length());
    es.buffer_length = static_cast<int16_t>(join_col + line->length());
    push_undo(file, line->text(), line->length());
    set_line_cut(file, above, line->no_line_end());
    remove_line(window, line);

    if (window->cursor_row > first_text_row(window))
        --window->cursor_row;
    refresh_line_readouts(window);
    const int cells = column_at(es.line_buffer, join_col, join_col, utf8_text(file));
    set_column(window, cells, window->start_col + cells - window->first_col);
    file->display_state = REPAINT_ALL;
    rebuild_ruler(window);
    return 0;
}

// How far BackSpace at column k goes back: to the indentation of the nearest line above that
// is indented less, when the cursor stands at the end of the line's indentation.
int back_distance(const WindowInfo* window, int k) {
    const EditorStatus& es = editor_status;
    if (!mode_settings.IndentMode)
        return 1;
    if (leading_width(es.line_buffer, es.buffer_length) != k &&
        !is_blank_text(es.line_buffer, es.buffer_length))
        return 1;
    for (const LineNode* up = window->current_line->prev(); up != nullptr; up = up->prev()) {
        int width = leading_width(up->text(), up->length());
        if (width < k && !is_blank_text(up->text(), up->length()))
            return k - width;
    }
    return 1;
}
} // namespace

int16_t BackSpace(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (is_sentinel(window->current_line))
        return -1;
    load_cursor_line(window);
    const int n = es.buffer_length;
    const int k = window->line_col;
    if (k == 0)
        return join_to_line_above(window);

    // Columns are cells: back over the whole character before the cursor, or to the
    // indentation above (blanks, a byte each).
    const bool utf8 = utf8_text(file);
    const char* text = es.line_buffer;
    const int at = index_at(text, n, k, utf8);
    int d = back_distance(window, k);
    if (d == 1)
        d = k - column_at(text, n, prev_char(text, n, at, utf8), utf8);
    const int column = k - d;
    const int from = index_at(text, n, column, utf8);
    if (from < n) {
        if (at > n) {
            es.buffer_length = static_cast<int16_t>(from + 1);
        } else {
            std::memmove(es.line_buffer + from, es.line_buffer + at, n - at);
            es.buffer_length = static_cast<int16_t>(n - (at - from));
        }
        compress_line_buffer();
    }
    file->display_state = REPAINT_OTHERS;
    window->current_line->set_dirty(1);
    hide_ruler_pointer(window);
    repaint_line(window);
    const int16_t old_first_col = window->first_col;
    set_column(window, column, window->cursor_col - d);
    if (file->display_state == REPAINT_NONE)
        show_cursor_line(window);
    if (window->first_col != old_first_col) {
        rebuild_ruler(window);
    }
    file->modified = 1;
    return 0;
}
