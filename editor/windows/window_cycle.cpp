// Moving between windows: the next or previous visible one, or a hidden one brought back.
#include "editor/windows/window_cycle.hpp"

#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/editor_status.hpp"

namespace {
WindowInfo* after(const WindowInfo* w) {
    return w->next != nullptr ? w->next : editor_status.window_list;
}

WindowInfo* before(const WindowInfo* w) {
    // A null prev marks the head of the list, so stepping back from it wraps to the tail, found by
    // walking the whole list.
    if (w->prev != nullptr)
        return w->prev;
    WindowInfo* tail = editor_status.window_list;
    while (tail->next != nullptr)
        tail = tail->next;
    return tail;
}

// The first window after (or before) window, wrapping, that is visible or hidden as asked.
WindowInfo* find_window(WindowInfo* window, bool forward, bool visible) {
    // Meeting window again ends the walk, so window must be in the list. It is never returned
    // itself: a lone window gives null.
    for (WindowInfo* w = forward ? after(window) : before(window); w != window;
         w = forward ? after(w) : before(w))
        if ((w->visible != 0) == visible)
            return w;
    return nullptr;
}

int16_t switch_to(WindowInfo* window, WindowInfo* target) {
    // Having nowhere to go counts as success. A failed write_back returns -1 with window still
    // current.
    if (target == nullptr)
        return 0;
    if (write_back(window) != 0)
        return -1;
    editor_status.current_window = target;
    editor_status.current_file = target->file;
    return 0;
}
} // namespace

int16_t NextWindow(WindowInfo* window) {
    return switch_to(window, find_window(window, true, true));
}

int16_t PreviousWindow(WindowInfo* window) {
    return switch_to(window, find_window(window, false, true));
}

int16_t NextHiddenWindow(WindowInfo* window) {
    WindowInfo* hidden = find_window(window, true, false);
    if (hidden == nullptr)
        return 0;
    if (write_back(window) != 0)
        return -1;
    // Measured against the hidden window's old edges, so this has to precede set_area; the offsets
    // are applied again once the new area is in place.
    int distance = hidden->cursor_row - first_text_row(hidden);
    int col_distance = hidden->cursor_col - hidden->start_col;
    set_area(hidden, window->top_row, window->bottom_row, window->start_col, window->end_col);
    fit_ruler(hidden);
    place_cursor_row(hidden, distance);
    place_cursor_col(hidden, col_distance);
    set_page_lines(hidden);
    // The two windows trade visibility, so the number on screen stays the same. The window that
    // goes keeps its place in the list, where a later call can find it again.
    hidden->visible = 1;
    window->visible = 0;
    forget_diff_window(window);
    editor_status.current_window = hidden;
    editor_status.current_file = hidden->file;
    paint_whole_window(hidden);
    show_ruler(hidden);
    return 0;
}
