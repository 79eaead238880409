// Quit: closing the current window, asking first when that abandons changes.
#include "editor/files/quit.hpp"
#include "editor/windows/window_close.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/editor_status.hpp"

int16_t Quit(WindowInfo* window) {
    FileInfo* file = window->file;
    // The line is stored first. When memory refuses it, the edit is a change like any other:
    // the question still comes, so that the user can leave while memory stays short.
    const bool kept = write_back(window) != 0;
    int visible = 0;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->visible && w->file == file)
            ++visible;
    if (kept && visible > 1)
        return -1; // the file stays open, and its cursor line keeps the edit
    if ((file->modified || kept) && visible == 1) {
        int row = window->bottom_row;
        uint8_t saved[ROW_BYTES];
        save_row(0, row, saved);
        show_text("Abandon changes? (y/n): ", row);
        bool abandon = ask_yes_no() == 1;
        restore_row(0, row, saved);
        if (!abandon)
            return 0;
        if (kept)
            editor_status.buffer_loaded = 0; // abandoned with the rest
    }
    close_window(window);
    return 0;
}
