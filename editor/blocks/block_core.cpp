// The marked block as every block command finds it.
#include "editor/blocks/block_core.hpp"

#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

// Resolves the marked block to nodes and supplies the steps block commands share around their
// edits: copying, freeing and storing lines, and putting windows back. The line numbers lead:
// block_start and block_end are found again by walking from first_line, so a command resolves the
// block before it uses either pointer. store_each_line() starts from what that leaves in the
// marked file. Once lines have been relinked, replace_windows() has to run, since windows hold
// node pointers too.
int16_t resolve_block() {
    EditorStatus& es = editor_status;
    FileInfo* file = es.marked_file;
    if (es.block_marked != 1 || file == nullptr || file->block_begin_line > file->line_count ||
        file->block_begin_line < 1) {
        unmark_block();
        return -1;
    }
    if (file->block_end_line > file->line_count)
        file->block_end_line = file->line_count;
    order_block_columns(file);
    LineNode* node = file->first_line;
    for (int32_t n = 1; n < file->block_begin_line; ++n)
        node = node->next();
    file->block_start = node;
    for (int32_t n = file->block_begin_line; n < file->block_end_line; ++n) {
        if (is_sentinel(node->next())) {
            file->block_end_line = n;
            order_block_columns(file);
            break;
        }
        node = node->next();
    }
    file->block_end = node;
    return 0;
}

WindowInfo* block_window() {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == editor_status.marked_file)
            return w;
    return nullptr;
}

void replace_windows(FileInfo* file) {
    const int32_t last = file->line_count > 1 ? file->line_count : 1;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (w->file != file)
            continue;
        int32_t number = w->line_number;
        if (number < 1)
            number = 1;
        if (number > last)
            number = last;
        // Walks from the start of the file for each window, because the node it was on may have
        // been relinked or freed.
        LineCursor cursor = file_start(file);
        while (cursor.number < number && !is_sentinel(cursor.line))
            cursor.down();
        replace_window(w, cursor);
    }
    file->display_state = REPAINT_ALL;
}

void replace_window(WindowInfo* w, const LineCursor& cursor) {
    set_cursor_line(w, cursor);
    const int top = first_text_row(w);
    if (w->cursor_row > w->bottom_row)
        w->cursor_row = w->bottom_row;
    if (w->cursor_row < top)
        w->cursor_row = static_cast<int16_t>(top);
    if (w->cursor_row - top + 1 > w->line_number)
        w->cursor_row = static_cast<int16_t>(top + w->line_number - 1);
    if (w->visible)
        show_line_count(w);
}

LineText block_text(const LineNode* line) {
    if (line->text() == nullptr || line->length() <= 0)
        return {"", 0};
    TextSpan span = expanded_copy(line->text(), line->length());
    return {span.text, span.length};
}

void free_lines(LineNode* first, int32_t count) {
    EditorStatus& es = editor_status;
    LineNode* line = first;
    for (int32_t i = 0; i < count && line != nullptr; ++i) {
        // The line buffer must forget a line about to go, or a later store could write to a freed
        // node.
        if (es.buffer_node == line) {
            es.buffer_node = nullptr;
            es.buffer_loaded = 0;
        }
        line = line->next();
    }
    retire_lines(first, count);
}

// Copies of the count lines from first on, as a chain of their own; fewer when memory ran
// out (with its warning).
int32_t copy_lines(const WindowInfo* window, LineNode* first, int32_t count, LineNode*& head,
                   LineNode*& tail) {
    head = tail = nullptr;
    int16_t status = 0;
    int32_t copied = 0;
    // Nothing here tests for the end of the file: count lines must exist from first on.
    for (LineNode* line = first; copied < count; line = line->next()) {
        LineNode* copy = new_text_node(line->text(), line->length(), status);
        if (copy == nullptr) {
            warning(window, "Out of memory");
            break;
        }
        copy->set_dirty(1);
        copy->set_no_line_end(line->no_line_end());
        copy->set_prev(tail);
        copy->set_next(nullptr);
        if (tail == nullptr)
            head = copy;
        else
            tail->set_next(copy);
        tail = copy;
        ++copied;
    }
    return copied;
}

int16_t store_each_line(WindowInfo& work, bool (*change)(LineNode* line), bool& changed) {
    EditorStatus& es = editor_status;
    FileInfo* file = es.marked_file;
    int16_t status = 0;
    changed = false;
    LineNode* line = file->block_start;
    for (int32_t n = file->block_begin_line; n <= file->block_end_line && status == 0; ++n) {
        // A break leaves status at 0, and the lines stored so far stay changed.
        if (break_pressed())
            break;
        // Taken before change and the store run, so the walk does not depend on the links they
        // leave in line.
        LineNode* next = line->next();
        es.buffer_loaded = 0;
        if (change(line)) {
            status = store_edited_line(line, &work, 1);
            changed = true;
        }
        es.buffer_loaded = 0;
        line = next;
    }
    es.buffer_loaded = 0;
    return status;
}
