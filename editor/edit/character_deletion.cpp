// DeleteChar and StreamDeleteChar: the character under the cursor.
#include "editor/edit/character_deletion.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/join_line.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"

#include <cstring>

int16_t delete_character(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (is_sentinel(window->current_line))
        return 0;
    load_cursor_line(window);
    const bool utf8 = utf8_text(file);
    const int k = index_at(es.line_buffer, es.buffer_length, window->line_col, utf8);
    if (k < es.buffer_length) {
        // The whole character, the marks that draw with it included.
        const int width = next_char(es.line_buffer, es.buffer_length, k, utf8) - k;
        std::memmove(es.line_buffer + k, es.line_buffer + k + width, es.buffer_length - k - width);
        es.buffer_length = static_cast<int16_t>(es.buffer_length - width);
        compress_line_buffer();
        file->display_state = REPAINT_ALL;
        file->modified = 1;
        window->current_line->set_dirty(1);
        repaint_line(window);
    } else if (es.command == STREAM_DELETE_CHAR) {
        // Its refusals are warned about where they happen; this command never fails.
        (void)JoinLine(window);
    }
    return 0;
}
