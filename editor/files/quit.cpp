// Quit: closing the current window, asking first when that abandons changes.
#include "editor/files/quit.hpp"
#include "editor/windows/window_close.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/editor_status.hpp"

int16_t Quit(WindowInfo* window) {
    FileInfo* file = window->file;
    int visible = 0;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->visible && w->file == file)
            ++visible;
    if (file->modified && visible == 1) {
        int row = window->bottom_row;
        uint8_t saved[ROW_BYTES];
        save_row(0, row, saved);
        show_text("Abandon changes? (y/n): ", row);
        bool abandon = ask_yes_no() == 1;
        restore_row(0, row, saved);
        if (!abandon)
            return 0;
    }
    close_window(window);
    return 0;
}
