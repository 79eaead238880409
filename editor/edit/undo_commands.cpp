// Undoing: the edits still in the line buffer (AbortCommand, UndoLine), and deleted lines
// (UndoDelete).
#include "editor/edit/undo_commands.hpp"

#include "editor/edit/edit_steps.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

int16_t undo_line(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (window == nullptr || is_sentinel(window->current_line) || es.buffer_loaded != 1 ||
        es.buffer_node != window->current_line)
        return 0;
    es.buffer_loaded = 0;
    load_cursor_line(window);
    window->file->display_state = REPAINT_ALL;
    repaint_line(window);
    return 0;
}

namespace {
// Takes the newest entry off file's undo stack.
LineNode* pop_undo(FileInfo* file) {
    LineNode* entry = file->undo_top;
    unlink_record(file->undo_top, entry);
    --file->undo_count;
    return entry;
}

// The restored line stands above the cursor line, which keeps its number: whatever else was
// on that line or below (other windows, markers, the block) moves down with its text.
void move_down_from_cursor(WindowInfo* window, int16_t restored_length) {
    FileInfo* file = window->file;
    const int32_t n = window->line_number;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w != window && w->file == file && w->line_number >= n) {
            ++w->line_number;
            file->display_state = REPAINT_ALL;
        }
    shift_offsets_below(window, restored_length);
    for (Marker& marker : file->marker)
        if (marker.set && marker.line_number >= n)
            ++marker.line_number;
    WindowInfo above;
    copy_window(&above, window);
    --above.line_number;
    adjust_block_for_lines(&above, +1);
}
} // namespace

int16_t UndoDelete(WindowInfo* window) {
    FileInfo* file = window->file;
    if (file->undo_count <= 0 || file->undo_top == file->undo_bottom)
        return 0;
    if (write_back(window) != 0)
        return -1;
    LineNode* entry = pop_undo(file);
    LineNode* below = window->current_line;
    insert_line_before(file, below, entry);
    entry->set_dirty(1);
    ++file->line_count;
    window->current_line = entry;
    move_down_from_cursor(window, entry->length());
    // A Save since the deletion cleared modified; the restored line must not be lost on Quit.
    file->modified = 1;
    file->display_state = REPAINT_ALL;
    refresh_line_readouts(window);
    return 0;
}
