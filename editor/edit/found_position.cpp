// Placing a window's cursor on a found position.
#include "editor/edit/found_position.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/centering.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>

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

// Whether the first n bytes of a text are ASCII, where a byte is a cell in either encoding: a
// replace run asks at every occurrence.
bool ascii_start(const char* text, int length, int n) {
    return ascii_text(text, std::min(n, length));
}

// The display column of a text position: under tab inflation as tabs expand, else in the
// cells of the file's characters.
int column_in(const char* text, int length, int index, bool utf8) {
    if (mode_settings.InflateTabs != 0)
        return column_of_index(text, length, index);
    if (!utf8 || ascii_start(text, length, index))
        return index;
    return column_at(text, length, index, utf8);
}
} // namespace

int found_column(const WindowInfo* window, const LineNode* line, int index) {
    const EditorStatus& es = editor_status;
    const bool utf8 = utf8_text(window->file);
    if (es.buffer_loaded == 1 && es.buffer_node == line)
        return column_in(es.line_buffer, es.buffer_length, index, utf8);
    return column_in(line->text(), line->length(), index, utf8);
}

int cursor_text_position(const WindowInfo* window) {
    const LineNode* line = window->current_line;
    if (is_sentinel(line))
        return window->line_col;
    if (mode_settings.InflateTabs != 0)
        return index_of_column(line->text(), line->length(), window->line_col);
    const bool utf8 = utf8_text(window->file);
    if (!utf8 || ascii_start(line->text(), line->length(), window->line_col))
        return window->line_col;
    return index_at(line->text(), line->length(), window->line_col, utf8);
}

void move_to_found_column(WindowInfo* window, LineNode* line, int32_t line_number, int column) {
    FileInfo* file = window->file;
    const int top = first_text_row(window);
    if (line_number > window->line_number) {
        // The sum is made in 64 bits and narrowed only once it is known to lie within the window,
        // as a far line would not fit int16_t.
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
    move_to_found_column(window, line, line_number, found_column(window, line, column));
}
