// Painting windows and the repaint protocol: what commands ask for is painted before each key.
#include "editor/screen/paint.hpp"
#include "editor/screen/show_line.hpp"

#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/screen.hpp"

namespace {
// Paints windows by walking a scratch copy through the line list, so the real window's line,
// number and row stay put. Commands leave a request in their file's display_state; update_screen
// serves it for the other windows, then for the current one, and afterwards resets the states and
// places the cursor. repaint_line does the same for one changed line. RedrawScreen ignores the
// requests and paints every visible window on a cleared screen.
constexpr uint8_t DIVIDER = 0xBA;
constexpr uint8_t CLEARED = 0x07;

// Calls visit for every window but window, alternately outward through prev and next.
template <typename Visit> void for_other_windows(WindowInfo* window, Visit visit) {
    // Starting from the two neighbours leaves window itself out. With windows A, B, C, D and
    // window B, the visits go A, C, D.
    WindowInfo* before = window->prev;
    WindowInfo* after = window->next;
    while (before != nullptr || after != nullptr) {
        if (before != nullptr) {
            visit(before);
            before = before->prev;
        }
        if (after != nullptr) {
            visit(after);
            after = after->next;
        }
    }
}

// Paints the rows from scratch's row to the bottom; scratch starts on a real line or the
// sentinel. The row of skip_row is left for the cursor line.
void paint_rows(WindowInfo& scratch, int skip_row) {
    bool past_end = false;
    for (; scratch.cursor_row <= scratch.bottom_row; ++scratch.cursor_row) {
        if (past_end) {
            clear_window_row(&scratch, CLEARED);
            continue;
        }
        if (is_sentinel(scratch.current_line)) {
            paint_eof_marker(&scratch);
            past_end = true;
            continue;
        }
        if (scratch.cursor_row != skip_row)
            show_line(&scratch);
        if (scratch.current_line->next() != nullptr)
            scratch.current_line = scratch.current_line->next();
        ++scratch.line_number;
    }
}

int32_t first_shown_line(const WindowInfo* window) {
    return window->line_number - (window->cursor_row - first_text_row(window));
}

// Paints one text row of the window as paint_window would: the line shown there (the cursor
// line on the cursor row), the end-of-file marker on the sentinel, blanks below it.
void paint_text_row(const WindowInfo* window, int row) {
    WindowInfo scratch;
    copy_window(&scratch, window);
    while (scratch.cursor_row < row && !is_sentinel(scratch.current_line)) {
        scratch.current_line = scratch.current_line->next();
        ++scratch.line_number;
        ++scratch.cursor_row;
    }
    while (scratch.cursor_row > row && scratch.current_line->prev() != nullptr) {
        scratch.current_line = scratch.current_line->prev();
        --scratch.line_number;
        --scratch.cursor_row;
    }
    if (scratch.cursor_row != row) {
        scratch.cursor_row = static_cast<int16_t>(row);
        clear_window_row(&scratch, CLEARED);
    } else if (is_sentinel(scratch.current_line)) {
        paint_eof_marker(&scratch);
    } else if (row == window->cursor_row) {
        show_cursor_line(&scratch);
    } else {
        show_line(&scratch);
    }
}
} // namespace

bool scroll_view(WindowInfo* window, int lines, int old_cursor_row) {
    const int top = first_text_row(window);
    const int bottom = window->bottom_row;
    // Only rows that show the model can be moved: none of the window is waiting for a repaint.
    if (!window->visible || window->file->display_state != REPAINT_NONE || bottom <= top ||
        (lines != 1 && lines != -1))
        return false;
    scroll_cells(top, window->start_col, bottom, window->end_col, lines, CLEARED);
    paint_text_row(window, lines > 0 ? bottom : top);
    const int old_cursor_now = old_cursor_row - lines;
    if (old_cursor_now >= top && old_cursor_now <= bottom && old_cursor_now != window->cursor_row)
        paint_text_row(window, old_cursor_now);
    paint_text_row(window, window->cursor_row);
    return true;
}

void paint_window(WindowInfo* window) {
    WindowInfo scratch;
    copy_window(&scratch, window);
    int k = window->cursor_row - first_text_row(window);
    for (int i = 0; i < k && scratch.current_line->prev() != nullptr; ++i) {
        scratch.current_line = scratch.current_line->prev();
        --scratch.line_number;
        --scratch.cursor_row;
    }
    paint_rows(scratch, window->cursor_row);
    show_modified(window);
    show_cursor_line(window);
}

void paint_from_cursor(WindowInfo* window) {
    WindowInfo scratch;
    copy_window(&scratch, window);
    // Rows above the cursor are not touched, which suits a change that leaves the lines above it
    // as they were.
    paint_rows(scratch, window->cursor_row);
    show_cursor_line(window);
}

void paint_whole_window(WindowInfo* window) {
    if (!window->visible)
        return;
    // Comes before the text is painted because build_ruler clears the ruler flag of a window with
    // a single row, and the text rows begin below the ruler.
    if (window->ruler)
        build_ruler(window);
    paint_window(window);
    paint_header(window);
    show_ruler(window);
    show_ruler_pointer(window);
    // The divider lies just outside the window's own columns and begins one row above top_row,
    // beside the header.
    int divider_col = window->end_col + 1;
    if (window->vertical && divider_col < last_column())
        for (int row = window->top_row - 1; row <= window->bottom_row; ++row)
            put_char(DIVIDER, divider_col, row, color(ColorEntry::FileHeader));
}

void repaint_line(WindowInfo* window) {
    FileInfo* file = window->file;
    if ((file->display_state == REPAINT_CURRENT || file->display_state == REPAINT_ALL) &&
        window->visible)
        show_cursor_line(window);
    if (file->display_state != REPAINT_CURRENT) {
        const int32_t changed = window->line_number;
        for_other_windows(window, [&](WindowInfo* w) {
            if (!w->visible || w->file != file)
                return;
            int32_t first = first_shown_line(w);
            int32_t last = first + (w->bottom_row - first_text_row(w));
            if (w->current_line == window->current_line) {
                show_cursor_line(w);
            } else if (changed >= first && changed <= last) {
                WindowInfo scratch;
                copy_window(&scratch, w);
                while (scratch.line_number > changed && scratch.current_line->prev() != nullptr) {
                    scratch.current_line = scratch.current_line->prev();
                    --scratch.line_number;
                    --scratch.cursor_row;
                }
                while (scratch.line_number < changed && scratch.current_line->next() != nullptr) {
                    scratch.current_line = scratch.current_line->next();
                    ++scratch.line_number;
                    ++scratch.cursor_row;
                }
                show_line(&scratch);
            }
        });
    }
    file->display_state = REPAINT_NONE;
}

void update_screen(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (window == nullptr)
        return;
    // No command leaves the cursor inside a character of UTF-8 text (a move up or down, a
    // pan, a switch of encoding may bring it there): it goes to the character's first cell.
    const int16_t first_col = window->first_col;
    if (settle_column(window) && window->first_col != first_col) {
        build_ruler(window);
        show_ruler(window);
    }
    for_other_windows(window, [](WindowInfo* w) {
        if (!w->visible)
            return;
        int16_t state = w->file->display_state;
        if (state == REPAINT_OTHERS || state == REPAINT_ALL) {
            // adjust_windows may have moved its cursor to another line number.
            paint_window(w);
            show_line_count(w);
            show_position(w);
        }
        show_modified(w);
    });
    int16_t state = window->file->display_state;
    if (state == REPAINT_CURRENT || state == REPAINT_ALL)
        paint_window(window);
    for (FileInfo* f = es.file_list; f != nullptr; f = f->next)
        f->display_state = REPAINT_NONE;
    set_cursor(window->cursor_col, window->cursor_row);
    show_position(window);
    show_ruler_pointer(window);
}

int16_t RedrawScreen(WindowInfo* window) {
    clear_screen();
    if (window != nullptr) {
        forget_sign_on();
        paint_whole_window(window);
        for_other_windows(window, [](WindowInfo* w) { paint_whole_window(w); });
        window->file->display_state = REPAINT_NONE;
    }
    paint_status_line();
    return 0;
}
