// Splitting a window in two, one above the other or side by side.
#include "editor/windows/window_split.hpp"

#include "editor/screen/windows.hpp"

#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/window_position.hpp"

namespace {
// Narrowest part a vertical split leaves on either side of the cursor.
constexpr int MIN_SPLIT_WIDTH = 15;

// The new half shows the old window's position.
void copy_position(WindowInfo* to, const WindowInfo* from) {
    to->current_line = from->current_line;
    to->line_number = from->line_number;
    to->line_offset = from->line_offset;
    to->line_col = from->line_col;
    to->first_col = from->first_col;
    to->cursor_col = from->cursor_col;
    to->visible = 1;
    to->letter = from->file->next_letter++;
}

void make_current(WindowInfo* window) {
    EditorStatus& es = editor_status;
    es.current_window = window;
    es.current_file = window->file;
    show_window_count(es.window_count);
    paint_whole_window(window);
}
} // namespace

int16_t SplitHorizontal(WindowInfo* window) {
    if (window->bottom_row - window->cursor_row <= 1) {
        warning(window, "move cursor up first");
        return -1;
    }
    // Stored first: nothing is left half split when the store fails.
    if (write_back(window) != 0)
        return -1;
    WindowInfo* lower = new_window(window->cursor_row + 1, window->bottom_row, window->start_col,
                                   window->end_col, window->file);
    if (lower == nullptr)
        return -1;
    int distance = window->cursor_row - first_text_row(window);
    window->bottom_row = window->cursor_row;
    set_page_lines(window);
    paint_window(window);

    copy_position(lower, window);
    place_cursor_row(lower, distance);
    make_current(lower);
    return 0;
}

int16_t SplitVertical(WindowInfo* window) {
    if (window->cursor_col < window->start_col + MIN_SPLIT_WIDTH) {
        warning(window, "move cursor right first");
        return -1;
    }
    if (window->cursor_col > window->end_col - MIN_SPLIT_WIDTH) {
        warning(window, "move cursor left first");
        return -1;
    }
    if (write_back(window) != 0)
        return -1;
    WindowInfo* right = new_window(window->top_row - 1, window->bottom_row, window->cursor_col + 1,
                                   window->end_col, window->file);
    if (right == nullptr)
        return -1;
    int distance = window->cursor_row - first_text_row(window);
    copy_position(right, window);

    // The cursor column becomes the divider.
    window->end_col = static_cast<int16_t>(window->cursor_col - 1);
    --window->cursor_col;
    --window->line_col;
    set_vertical(window);
    paint_whole_window(window);

    place_cursor_row(right, distance);
    // The right half goes on where the left half now ends: it keeps the scroll when the
    // cursor's column fits beside it, else it shows that column first.
    set_column(right, right->line_col, right->start_col);
    right->file->display_state = REPAINT_NONE; // painted at once below
    make_current(right);
    return 0;
}
