// DelEndOfLine: cuts the cursor line at the cursor.
#include "editor/edit/del_end_of_line.hpp"

#include "editor/edit/edit_steps.hpp"

#include "editor/screen/paint.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/undo.hpp"

// Cuts the cursor line in the line buffer, turning the cursor's cell column into a byte index
// first. A sentinel line is left alone, and a cursor at or past the end cuts nothing.
int16_t DelEndOfLine(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (is_sentinel(window->current_line))
        return 0;
    load_cursor_line(window);
    // Saved before the cut, while the buffer still holds the tail.
    push_undo(window->file, es.line_buffer, es.buffer_length);
    const int k =
        index_at(es.line_buffer, es.buffer_length, window->line_col, utf8_text(window->file));
    if (k < es.buffer_length) {
        es.buffer_length = static_cast<int16_t>(k);
        compress_line_buffer();
        window->file->display_state = REPAINT_ALL;
        window->current_line->set_dirty(1);
        repaint_line(window);
    }
    return 0;
}
