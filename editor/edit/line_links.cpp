// Taking a line out of a file.
#include "editor/edit/line_links.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"

void remove_line(WindowInfo* window, LineNode* node) {
    FileInfo* file = window->file;
    LineNode* following = node->next();
    unlink_line(file, node);
    --file->line_count;
    // adjust_windows steps the windows below over the lines that follow them, so the text of
    // the removed line must leave their offsets first.
    shift_offsets_below(window, -(node->text() == nullptr ? 0 : node->length()));
    adjust_windows(window, -1);
    adjust_block_for_lines(window, -1);
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == file && w->current_line == node)
            w->current_line = following;
    if (editor_status.buffer_node == node) {
        editor_status.buffer_loaded = 0;
        editor_status.buffer_node = nullptr;
    }
    retire_lines(node, 1);
}
