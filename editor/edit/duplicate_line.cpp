// DuplicateLine: a copy of the cursor line below it.
#include "editor/edit/duplicate_line.hpp"

#include "editor/edit/edit_steps.hpp"
#include "editor/input/prompt.hpp"

#include "editor/edit/line_links.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

int16_t DuplicateLine(WindowInfo* window) {
    FileInfo* file = window->file;
    LineNode* line = window->current_line;
    if (is_sentinel(line))
        return -1;
    int16_t status = write_back(window);
    LineNode* copy = new_text_node(line->text(), line->length(), status);
    if (copy == nullptr) {
        warning(window, "cannot duplicate line");
        return status;
    }
    file->modified = 1;
    if (mode_settings.Backups == 1)
        status = make_backup_shown(window);

    copy->set_dirty(1);
    append_line(file, line, copy);
    ++file->line_count;
    shift_offsets_below(window, copy->length());
    adjust_windows(window, +1);
    if (window->cursor_row != window->bottom_row)
        paint_from_cursor(window);
    file->display_state = REPAINT_OTHERS;
    adjust_block_for_lines(window, +1);
    refresh_line_readouts(window);
    return status;
}
