// Drawing primitives of the editor that know a window.
#include "editor/display/video.hpp"

#include "editor/state/records.hpp"

void clear_window_row(const WindowInfo* window, uint8_t attr) {
    for (int col = window->start_col; col <= window->end_col; ++col)
        put_char(' ', col, window->cursor_row, attr);
}
