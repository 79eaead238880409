// The current-line buffer: every edit of a line passes through it.
#include "editor/text/line_buffer.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/repaint.hpp"
#include "editor/text/backup.hpp"
#include "editor/text/line_cursor.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

namespace {

void trim_trailing_blanks() {
    EditorStatus& es = editor_status;
    while (es.buffer_length > 0) {
        char c = es.line_buffer[es.buffer_length - 1];
        if (c != ' ' && !(c == '\t' && mode_settings.InflateTabs))
            break;
        --es.buffer_length;
    }
}
} // namespace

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

int16_t store_line(LineNode* node, WindowInfo* window, int16_t trim) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    int16_t status = 0;
    // Never fails: a backup that cannot be made is done without (see make_backup).
    if (mode_settings.Backups == 1)
        (void)make_backup(window);
    if (es.buffer_loaded != 1 || is_sentinel(node)) {
        es.buffer_loaded = 0;
        return status;
    }
    if (es.command == DELETE_LINE)
        trim = 0;
    if (trim && mode_settings.TrimTrailingBlanks && file->eol_mode != EOL_BINARY) {
        trim_trailing_blanks();
        file->display_state = REPAINT_ALL;
        if (window->visible)
            repaint_line(window);
    }
    int n = es.buffer_length;
    int old = node->text() == nullptr ? 0 : node->length();
    int delta = n - old;
    char* text = node->text();
    if (n != old || text == nullptr) {
        text = static_cast<char*>(far_alloc(n, status));
        if (status == -1) {
            warning(window, "out of memory");
            es.buffer_loaded = 0;
            // The screen shows the line as the buffer held it: show it as it is stored.
            file->display_state = REPAINT_ALL;
            return status;
        }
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
    show_free_memory();
    es.buffer_loaded = 0;
    return status;
}
