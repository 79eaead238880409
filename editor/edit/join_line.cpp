// JoinLine: the next line attached to the cursor line at the cursor.
#include "editor/edit/join_line.hpp"

#include "editor/edit/edit_steps.hpp"
#include "editor/input/prompt.hpp"

#include "editor/edit/line_links.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"

#include <cstring>

int16_t JoinLine(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    LineNode* line = window->current_line;
    if (is_sentinel(line) || is_sentinel(line->next()))
        return -1;
    LineNode* next = line->next();
    push_undo(file, line->text(), line->length());

    load_cursor_line(window);
    // The cursor's place in the line's bytes; past the end, the blanks up to it are filled in.
    const int col = index_at(es.line_buffer, es.buffer_length, window->line_col, utf8_text(file));
    const int head = col < es.buffer_length ? col : es.buffer_length;
    const int fill = col - head;
    TextSpan attached = expanded_copy(next->text(), next->length());
    if (fill + attached.length + head >= display_info.max_line_length) {
        warning(window, "cannot combine lines");
        return -1;
    }
    if (mode_settings.Backups == 1) {
        file->modified = 1;
        // A failed backup makes the store below fail too.
        (void)make_backup_shown(window);
    }
    std::memset(es.line_buffer + head, ' ', fill);
    if (attached.length > 0)
        std::memcpy(es.line_buffer + head + fill, attached.text, attached.length);
    es.buffer_length = static_cast<int16_t>(head + fill + attached.length);
    compress_line_buffer();
    if (store_edited_line(line, window, 0) != 0)
        return -1;

    line->set_dirty(1);
    // Joined with its continuation, it ends as that did.
    set_line_cut(file, line, next->no_line_end());
    remove_line(window, next);
    refresh_line_readouts(window);
    file->display_state = REPAINT_ALL;
    return 0;
}
