// Keeping windows consistent: the cursor column, and other windows after lines changed.
#include "editor/text/window_position.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"

#include "editor/state/display_info.hpp"

// Here a is the wanted column in the line, b the wanted screen column, c and d the window's edges
// and e the first visible column. The steps work towards b - c + e == a, scrolling when the cursor
// would leave the window, and the column in the line is returned after limiting.
int16_t set_column(WindowInfo* window, int a, int b) {
    const int c = window->start_col;
    const int d = window->end_col;
    const int max_col = display_info.max_line_length - 1;
    int e = window->first_col;
    bool repaint = false;

    // Past the right edge the text scrolls so that a lands on the edge: with edges 1 and 80, a 100
    // and b 81, e becomes 21 and b 80.
    if (b > d) {
        e = c - d + a;
        b = d;
        repaint = true;
    }
    if (b < c) {
        if (c - b <= e)
            e -= c - b;
        b = c;
        repaint = true;
    }
    // The target lies left of the visible part. The view returns to column 0 if a fits there, else
    // a becomes the first visible column: with edges 1 and 80, a 30 gives e 0 and b 31, but a 100
    // gives e 100 and b 1.
    if (a < e) {
        e = 0;
        b = c + a;
        if (b > d) {
            e = a;
            b = c;
        }
        repaint = true;
    }
    // When the two columns disagree, the one in the line wins: the scroll position is kept if
    // possible and the cursor is placed anew. With c 1, e 0, a 10 and b 5, b becomes 11.
    if (b - c + e != a) {
        int old_e = e;
        if (e < 0 || e > a)
            e = a;
        b = c - e + a;
        if (b > d) {
            e = a;
            b = c;
        }
        if (e != old_e || b == c)
            repaint = true;
    }
    if (a < 0) {
        a = 0;
        e = 0;
        b = c;
        repaint = true;
    }
    if (a > max_col) {
        a = max_col;
        e = c - b + max_col;
    }
    if (repaint)
        window->file->display_state = REPAINT_CURRENT;
    window->first_col = static_cast<int16_t>(e);
    window->cursor_col = static_cast<int16_t>(b);
    window->line_col = static_cast<int16_t>(a);
    return static_cast<int16_t>(a);
}

CursorText cursor_line_text(const WindowInfo* window) {
    const EditorStatus& es = editor_status;
    const LineNode* line = window->current_line;
    if (es.buffer_loaded == 1 && es.buffer_node == line)
        return {es.line_buffer, es.buffer_length};
    if (is_sentinel(line))
        return {nullptr, 0};
    return {line->text(), line->length()};
}

ColumnSpan character_at(const WindowInfo* window, int col) {
    if (col < 0 || !utf8_text(window->file))
        return {col, 1};
    const auto [text, length] = cursor_line_text(window);
    // Must live until the return, as both column conversions measure by the file it names, which
    // need not be the current one.
    const MeasuredFile measured(window->file);
    const int index = index_of_column(text, length, col);
    if (text == nullptr || index >= length || text[index] == '\t')
        return {col, 1};
    return {column_of_index(text, length, index), text_char(text, length, index, true).cells};
}

bool settle_column(WindowInfo* window) {
    const int col = character_at(window, window->line_col).first;
    if (col == window->line_col)
        return false;
    // The screen column moves back by the same distance as the column in the line, so the view
    // need not scroll: from line column 5 and screen column 6, a character starting at 4 gives 4
    // and 5.
    set_column(window, col, window->cursor_col - (window->line_col - col));
    return true;
}

// Expects line_count to be updated already; delta is the number of lines added, negative for lines
// removed, at the window's line. Other windows below it keep their line number and change node.
void adjust_windows(WindowInfo* window, int32_t delta) {
    FileInfo* file = window->file;
    const int32_t n = file->line_count;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (w == window || w->file != file)
            continue;
        // Line n + 1 is the end-of-file sentinel, the last place a cursor can stand.
        if (w->line_number > n + 1) {
            w->line_number = n + 1;
            w->current_line = file->last_line;
            file->display_state = REPAINT_OTHERS;
        } else if (w->line_number < 1) {
            w->line_number = 1;
            w->cursor_row = static_cast<int16_t>(first_text_row(w));
            w->current_line = file->first_line;
            w->line_offset = 0;
            file->display_state = REPAINT_OTHERS;
        }
        if (window->line_number < w->line_number && delta != 0) {
            file->display_state = REPAINT_OTHERS;
            if (delta < 0) {
                for (int32_t i = 0; i < -delta && w->current_line->next() != nullptr; ++i) {
                    w->line_offset += w->current_line->length();
                    w->current_line = w->current_line->next();
                }
            } else {
                for (int32_t i = 0; i < delta && w->current_line->prev() != nullptr; ++i) {
                    w->current_line = w->current_line->prev();
                    w->line_offset -= w->current_line->length();
                }
            }
        }
        if (w->cursor_row - first_text_row(w) + 1 > w->line_number) {
            w->cursor_row = static_cast<int16_t>(w->line_number + first_text_row(w) - 1);
            file->display_state = REPAINT_OTHERS;
        }
    }
    // Markers stay with their text, so their number changes instead. The lower limit comes last,
    // which leaves 1 in a file without lines.
    for (Marker& marker : file->marker) {
        if (marker.line_number > window->line_number) {
            marker.line_number += delta;
            if (marker.line_number > n)
                marker.line_number = n;
            if (marker.line_number < 1)
                marker.line_number = 1;
        }
    }
}

void copy_window(WindowInfo* destination, const WindowInfo* source) {
    *destination = *source;
}
