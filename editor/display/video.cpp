// Drawing primitives the editor adds to the platform's: a window's row, a framed box.
#include "editor/display/video.hpp"

#include "editor/state/records.hpp"

void clear_window_row(const WindowInfo* window, uint8_t attr) {
    for (int col = window->start_col; col <= window->end_col; ++col)
        put_char(' ', col, window->cursor_row, attr);
}

void draw_framed_box(int top, int left, int height, int width, uint8_t attr) {
    draw_box(left, top, width, height, attr);
    for (int row = top + 1; row < top + height - 1; ++row)
        set_cell_attributes(left + 1, row, width - 2, attr);
}
