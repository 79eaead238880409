// File-wide movement: the cursor to the first line of the file or to its end-of-file line.
#include "editor/edit/file_movement.hpp"

#include "editor/edit/cursor_steps.hpp"

int16_t TopOfFile(WindowInfo* window) {
    const int k = row_offset(window);
    if (window->line_number != k + 1) {
        LineCursor cursor = file_start(window->file);
        for (int i = 0; i < k && cursor.line->next() != nullptr; ++i)
            cursor.down();
        set_cursor_line(window, cursor);
        request_repaint(window);
    }
    return 0;
}

int16_t EndOfFile(WindowInfo* window) {
    const int32_t line_count = window->file->line_count;
    const int d = window->bottom_row - window->cursor_row;
    // Only when the end-of-file line lies below the window; it lands on the bottom row.
    if (window->line_number + d <= line_count) {
        // From the end, over the window's rows only: the byte total gives the offset.
        LineCursor cursor = file_end(window->file);
        for (int i = 0; i < d; ++i)
            cursor.up();
        set_cursor_line(window, cursor);
        request_repaint(window);
    }
    return 0;
}
