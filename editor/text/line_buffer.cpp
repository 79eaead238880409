// The current-line buffer: every edit of a line passes through it.
#include "editor/text/line_buffer.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

void load_line(LineNode* node) {
    EditorStatus& es = editor_status;
    if (es.buffer_loaded == 1 || is_sentinel(node))
        return;
    es.buffer_node = node;
    if (node->text() != nullptr)
        std::memcpy(es.line_buffer, node->text(), node->length());
    es.buffer_length = node->length();
    es.buffer_loaded = 1;
}

bool line_to_store(const LineNode* node) {
    return editor_status.buffer_loaded == 1 && !is_sentinel(node);
}

bool trim_line_buffer(const LineNode* node, WindowInfo* window, int16_t trim) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (!line_to_store(node) || !trim || !mode_settings.TrimTrailingBlanks ||
        file->eol_mode == EOL_BINARY)
        return false;
    // A piece of a longer file line that goes on in the next line has no trailing blanks:
    // its last blanks stand inside the file line.
    while (es.buffer_length > 0 && !node->no_line_end()) {
        char c = es.line_buffer[es.buffer_length - 1];
        if (c != ' ' && !(c == '\t' && mode_settings.InflateTabs))
            break;
        --es.buffer_length;
    }
    file->display_state = REPAINT_ALL;
    return true;
}

int16_t store_line(LineNode* node, WindowInfo* window, int16_t trim) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (!line_to_store(node)) {
        es.buffer_loaded = 0;
        return 0;
    }
    (void)trim_line_buffer(node, window, trim);
    int n = es.buffer_length;
    int old = node->text() == nullptr ? 0 : node->length();
    int delta = n - old;
    char* text = node->text();
    // A history keeps the old block, so the text goes into a new one.
    if (n != old || text == nullptr || history_wants_text(file)) {
        int16_t status = 0;
        text = static_cast<char*>(far_alloc(n, status));
        if (status == -1 && n == old && node->text() != nullptr) {
            // No room for a new block: the store goes in place, and the history ends here.
            history_end_here(file);
            text = node->text();
        } else if (status == -1) {
            return status; // the buffer keeps the edit, to be stored again or saved elsewhere
        } else if (!history_take_text(file, node, es.line_buffer, n))
            far_free(node->text());
    }
    if (n > 0)
        std::memcpy(text, es.line_buffer, n);
    node->set_text(text);
    node->set_length(static_cast<int16_t>(n));
    file->byte_count += delta;
    if (delta != 0)
        shift_offsets_below(window, delta);
    file->modified = 1;
    es.buffer_loaded = 0;
    return 0;
}
