// Storing the line buffer as the commands store it: the backup due first, then the text
// model's store, with what the user sees of them.
#include "editor/screen/line_store.hpp"

#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/records.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"

namespace {
// keep: a failed store leaves the edit in the buffer, where the screen shows it; otherwise the
// line keeps its stored text, shown again.
int16_t store_shown(LineNode* node, WindowInfo* window, int16_t trim, bool keep) {
    if (mode_settings.Backups == 1)
        (void)make_backup_shown(window);
    const bool storing = line_to_store(node);
    // Painted while the buffer still holds the line, before the store can fail.
    if (trim_line_buffer(node, window, trim) && window->visible)
        repaint_line(window);
    int16_t status = store_line(node, window, 0);
    if (status == -1) {
        // Only the user's cursor line keeps its edit: any other line a command was working
        // through keeps its stored text, so that the buffer never holds another line.
        const WindowInfo* current = editor_status.current_window;
        if (!keep || current == nullptr || current->current_line != node) {
            editor_status.buffer_loaded = 0;
            window->file->display_state = REPAINT_ALL;
        }
        warning(window, "out of memory");
    } else if (storing) {
        show_free_memory();
    }
    return status;
}
} // namespace

int16_t store_edited_line(LineNode* node, WindowInfo* window, int16_t trim) {
    return store_shown(node, window, trim, false);
}

int16_t write_back(WindowInfo* window) {
    compress_line_buffer();
    return store_shown(window->current_line, window, 1, true);
}
