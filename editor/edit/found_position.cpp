// Placing a window's cursor on a found position.
#include "editor/edit/found_position.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/centering.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

namespace {
// The commands that search far: when they scroll the window with the found line on its edge,
// the line is centred.
bool centres_found_line(const WindowInfo* window) {
    switch (editor_status.command) {
    case REPEAT_FIND_FORWARD1:
    case REPEAT_FIND_BACKWARD1:
    case DEFINE_DIFF:
    case REPEAT_DIFF:
    case DEFINE_SEARCH_AND_SEIZE:
    case REPEAT_SEARCH_AND_SEIZE:
        return true;
    case REPLACE_STRING:
        return window->visible == 1;
    default:
        return false;
    }
}

// The display column of a text position of line, read from the line buffer when it holds it.
int display_column(const LineNode* line, int index) {
    const EditorStatus& es = editor_status;
    if (es.buffer_loaded == 1 && es.buffer_node == line)
        return column_of_index(es.line_buffer, es.buffer_length, index);
    return column_of_index(line->text(), line->length(), index);
}
} // namespace

void move_to_found_column(WindowInfo* window, LineNode* line, int32_t line_number, int column) {
    FileInfo* file = window->file;
    const int top = first_text_row(window);
    if (line_number > window->line_number) {
        const int64_t row = window->cursor_row + int64_t{line_number - window->line_number};
        if (row > window->bottom_row)
            file->display_state = static_cast<int16_t>(file->display_state | REPAINT_CURRENT);
        else
            window->cursor_row = static_cast<int16_t>(row);
    } else if (line_number < window->line_number) {
        const int64_t row = window->cursor_row - int64_t{window->line_number - line_number};
        if (row < top)
            file->display_state = static_cast<int16_t>(file->display_state | REPAINT_CURRENT);
        else
            window->cursor_row = static_cast<int16_t>(row);
        if (window->cursor_row - top + 1 > line_number)
            window->cursor_row = static_cast<int16_t>(top + line_number - 1);
    }
    window->line_number = line_number;
    window->current_line = line;
    if ((file->display_state & REPAINT_CURRENT) != 0 &&
        (window->cursor_row == window->bottom_row || window->cursor_row == top) &&
        centres_found_line(window))
        center_line(window);
    set_column(window, column, column);
}

void move_to_found_line(WindowInfo* window, LineNode* line, int32_t line_number, int column) {
    move_to_found_column(window, line, line_number, display_column(line, column));
}
