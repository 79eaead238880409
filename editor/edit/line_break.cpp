// Rturn, AddLine and SplitLine: a new line below the cursor line, the cursor line split or not.
#include "editor/edit/line_break.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/new_line_indent.hpp"
#include "editor/input/prompt.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/saving.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

namespace {
// After a split the cursor line always has a following line: the new one or the sentinel.
void move_down(WindowInfo* window) {
    if (window->cursor_row != window->bottom_row)
        ++window->cursor_row;
    step_down(window);
}

void move_back_up(WindowInfo* window) {
    step_up(window);
    if (window->cursor_row > first_text_row(window))
        --window->cursor_row;
}

// Indents the line the cursor is now on; -1 when storing it failed.
int16_t indent_new_line(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (is_sentinel(window->current_line))
        return 0;
    if (!mode_settings.IndentMode && mode_settings.WordWrapMode == 0) {
        window->line_col = 0;
        return 0;
    }
    LineNode* line = window->current_line;
    LineNode* examined = mode_settings.WordWrapMode == 1 ? line : line->prev();
    int indent = indent_for_new_line(examined, mode_settings.WordWrapMode);
    load_cursor_line(window);
    const int max = display_info.max_line_length;
    if (es.buffer_length + indent > max)
        indent = max - es.buffer_length;
    if (indent < 0)
        indent = 0;
    std::memmove(es.line_buffer + indent, es.line_buffer, es.buffer_length);
    std::memset(es.line_buffer, ' ', indent);
    es.buffer_length = static_cast<int16_t>(es.buffer_length + indent);
    window->line_col = static_cast<int16_t>(indent);
    return write_back(window);
}
} // namespace

int16_t line_break(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    const int16_t command = es.command;
    const bool splits = command != ADD_LINE;
    if (command == RTURN && file->eol_mode == EOL_BINARY) {
        // Sync mode repeats the command in the other windows: the move, not a split.
        es.command = NEXT_LINE;
        const int16_t status = run_command(NEXT_LINE, window);
        es.command = command;
        return status;
    }

    int16_t status = 0;
    LineNode* node = new_line_node(status);
    if (node == nullptr) {
        warning(window, "out of memory");
        return -1;
    }
    const bool on_end_of_file = is_sentinel(window->current_line);
    const bool file_was_empty = file->line_count == 0;
    if (on_end_of_file) {
        es.buffer_length = 0;
    } else {
        file->modified = 1;
        if (mode_settings.Backups == 1 && (status = make_backup_shown(window)) != 0) {
            far_free(node);
            return status;
        }
        load_cursor_line(window);
        const int col =
            index_at(es.line_buffer, es.buffer_length, window->line_col, utf8_text(file));
        if (col < es.buffer_length)
            window->current_line->set_dirty(1);
        const int tail_at = splits && col < es.buffer_length ? col : es.buffer_length;
        const int line_length = es.buffer_length;
        const int tail_length = line_length - tail_at;
        // Room for the tail is held while the head is stored: once the head is cut, a tail
        // that could not be stored would be lost. Room for the head is held too, and given
        // to its store: a split that cannot be made is refused before the screen shows it.
        const LineNode* line = window->current_line;
        const bool head_allocates = line->text() == nullptr || line->length() != tail_at;
        void* tail_room = far_alloc(tail_length, status);
        void* head_room = head_allocates ? far_alloc(tail_at, status) : nullptr;
        if (status != 0) {
            warning(window, "out of memory");
            far_free(head_room);
            far_free(tail_room);
            far_free(node);
            return -1;
        }
        es.buffer_length = static_cast<int16_t>(tail_at);
        far_free(head_room);
        if (write_back(window) != 0) {
            // A buffer kept with the edit holds the whole line again; the screen shows it.
            es.buffer_length = static_cast<int16_t>(line_length);
            file->display_state = REPAINT_ALL;
            far_free(tail_room);
            far_free(node);
            return -1;
        }
        far_free(tail_room);
        std::memmove(es.line_buffer, es.line_buffer + tail_at, tail_length);
        es.buffer_length = static_cast<int16_t>(tail_length);
    }
    es.buffer_loaded = 1;
    es.buffer_node = node;
    compress_line_buffer();

    node->set_dirty(1);
    if (!on_end_of_file && window->current_line->no_line_end()) {
        // A line the loader cut from a longer one: a split keeps the tail on that file
        // line; a line added between them ends it.
        node->set_no_line_end(splits ? 1 : 0);
        set_line_cut(file, window->current_line, 0);
    }
    append_line(file, window->current_line, node);
    if (on_end_of_file)
        window->current_line = node;
    ++file->line_count;
    int16_t result = store_edited_line(node, window, 0);
    adjust_windows(window, +1);
    if (on_end_of_file) {
        // Other windows on the end-of-file line stay on it; it is one line further down now.
        for (WindowInfo* w = es.window_list; w != nullptr; w = w->next)
            if (w != window && w->file == file && w->current_line == file->last_line)
                w->line_number = file->line_count + 1;
    }
    // The block moves when it begins below this line: the one above the new line.
    WindowInfo insertion_point;
    copy_window(&insertion_point, window);
    if (on_end_of_file)
        --insertion_point.line_number;

    file->display_state = REPAINT_OTHERS;
    if (file_was_empty || mode_settings.WordWrapMode != 0 ||
        window->cursor_row == window->bottom_row)
        file->display_state = REPAINT_ALL;
    else if (command != SPLIT_LINE)
        show_line(window);
    const int16_t state_after_insert = file->display_state;
    const int16_t old_first_col = window->first_col;

    if (command != ADD_LINE && result == 0) {
        const int16_t old_line_col = window->line_col;
        move_down(window);
        result = indent_new_line(window);
        if (command == SPLIT_LINE && result == 0) {
            move_back_up(window);
            window->line_col = old_line_col;
        }
    }
    set_column(window, window->line_col, window->cursor_col);
    if (splits) {
        if (state_after_insert == REPAINT_ALL || file->display_state == REPAINT_CURRENT ||
            mode_settings.WordWrapMode != 0)
            file->display_state = REPAINT_ALL;
        else
            file->display_state = state_after_insert;
    }
    if (file->display_state != REPAINT_ALL)
        paint_from_cursor(window);
    adjust_block_for_lines(&insertion_point, +1);
    refresh_line_readouts(window);
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
    return result;
}
