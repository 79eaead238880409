// DeleteLine: the cursor line goes onto the undo stack and out of the file.
#include "editor/edit/delete_line.hpp"

#include "editor/edit/edit_steps.hpp"

#include "editor/edit/line_links.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"

int16_t DeleteLine(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    LineNode* line = window->current_line;
    if (is_sentinel(line))
        return -1;
    file->modified = 1;
    if (mode_settings.Backups == 1) {
        int16_t status = make_backup_shown(window);
        if (status != 0)
            return status;
    }
    // Edits not yet stored go onto the undo stack with the line.
    if (es.buffer_loaded == 1 && es.buffer_node == line)
        push_undo(file, es.line_buffer, es.buffer_length, line->no_line_end());
    else
        push_undo(file, line->text(), line->length(), line->no_line_end());
    es.buffer_loaded = 0;
    window->current_line = line->next();
    file->display_state = REPAINT_OTHERS;
    remove_line(window, line);
    // The marked block asks for a full repaint when it is on or below the line.
    if (file->display_state == REPAINT_OTHERS)
        paint_from_cursor(window);
    refresh_line_readouts(window);
    return 0;
}
