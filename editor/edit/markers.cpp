// The three position markers of a file: SetMark1 to 3 and GotoMark1 to 3.
#include "editor/edit/markers.hpp"

#include "common/function_codes.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>

// Saves and restores cursor positions in the marker slots of a file, which its windows share. The
// slot is the distance of the current command from SET_MARK1 or GOTO_MARK1, so those command codes
// must be consecutive. Going to a marker writes the line buffer back before leaving the line, then
// fits the saved position to the file and the window as they are now.
int16_t set_mark(WindowInfo* window) {
    Marker& marker = window->file->marker[editor_status.command - SET_MARK1];
    marker.line_number = window->line_number;
    marker.line_col = window->line_col;
    marker.cursor_col = window->cursor_col;
    marker.first_col = window->first_col;
    marker.set = 1;
    return 0;
}

int16_t goto_mark(WindowInfo* window) {
    const int n = editor_status.command - GOTO_MARK1;
    FileInfo* file = window->file;
    Marker& marker = file->marker[n];
    if (marker.set != 1) {
        char message[] = "Marker   not set in this file";
        message[7] = static_cast<char>('1' + n);
        warning(window, message);
        return -1;
    }
    if (write_back(window) != 0)
        return -1;
    request_repaint(window);
    if (marker.line_number > file->line_count)
        marker.line_number = file->line_count;
    if (marker.line_number < 1)
        marker.line_number = 1;
    set_cursor_line(window, walk_to_line(window, marker.line_number));
    // The line may have changed since: the column may fall inside a character now.
    window->line_col = static_cast<int16_t>(character_at(window, marker.line_col).first);
    window->first_col = std::clamp<int16_t>(marker.first_col, 0, window->line_col);
    // The marker may come from a window of other columns: its screen column counts from this
    // window's first column.
    window->cursor_col =
        static_cast<int16_t>(window->start_col + window->line_col - window->first_col);
    if (row_offset(window) + 1 > window->line_number)
        window->cursor_row = static_cast<int16_t>(first_text_row(window) + window->line_number - 1);
    set_column(window, window->line_col, window->cursor_col);
    rebuild_ruler(window);
    return 0;
}
