// The steps that the line-editing commands share.
#include "editor/edit/edit_steps.hpp"
#include "editor/state/records.hpp"

#include "editor/display/status_line.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"

// Shared steps around a line edit: filling the line buffer before it and refreshing the readouts
// after it. Loading must come before expanding, which works on the buffer's contents.
void load_cursor_line(WindowInfo* window) {
    load_line(window->current_line);
    expand_line_buffer();
}

void refresh_line_readouts(WindowInfo* window) {
    show_line_count(window);
    show_free_memory();
}

// Only marks the files; the painting is left to a later screen update.
void repaint_every_file() {
    for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        f->display_state = REPAINT_ALL;
}
