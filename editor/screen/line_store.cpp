// Storing the line buffer as the commands store it: the backup due first, then the text
// model's store, with what the user sees of them.
#include "editor/screen/line_store.hpp"

#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/records.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"

int16_t store_edited_line(LineNode* node, WindowInfo* window, int16_t trim) {
    if (mode_settings.Backups == 1)
        (void)make_backup_shown(window);
    const bool storing = line_to_store(node);
    // Painted while the buffer still holds the line, before the store can fail.
    if (trim_line_buffer(node, window, trim) && window->visible)
        repaint_line(window);
    int16_t status = store_line(node, window, 0);
    if (status == -1)
        warning(window, "out of memory");
    else if (storing)
        show_free_memory();
    return status;
}

int16_t write_back(WindowInfo* window) {
    compress_line_buffer();
    return store_edited_line(window->current_line, window, 1);
}
