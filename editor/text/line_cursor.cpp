// A position in a file's line list that keeps its line number and offset in step.
#include "editor/text/line_cursor.hpp"

#include "editor/state/editor_status.hpp"

// Keeps line numbers and byte offsets consistent without recounting the file. A window on the same
// line needs no shift, because its offset counts only the bytes above that line. walk_to_line
// returns a position and leaves the window's cursor alone.
void shift_offsets_below(const WindowInfo* window, int64_t delta) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w != window && w->file == window->file && w->line_number > window->line_number)
            w->line_offset += delta;
}

LineCursor walk_to_line(const WindowInfo* window, int32_t n) {
    LineCursor cursor = cursor_of(window);
    const int64_t from_cursor = n > cursor.number ? n - cursor.number : cursor.number - n;
    const int64_t from_end = static_cast<int64_t>(window->file->line_count) + 1 - n;
    if (n - 1 <= from_cursor && n - 1 <= from_end)
        cursor = file_start(window->file);
    else if (from_end >= 0 && from_end < from_cursor)
        cursor = file_end(window->file);
    while (cursor.number < n && !is_sentinel(cursor.line))
        cursor.down();
    while (cursor.number > n && cursor.number > 1)
        cursor.up();
    return cursor;
}
