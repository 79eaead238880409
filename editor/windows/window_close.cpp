// Closing a window: the take-over of its area, closing its file, and the last window of all.
#include "editor/windows/window_close.hpp"

#include "editor/screen/windows.hpp"

#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"

#include <initializer_list>

namespace {
// Hidden windows on the closed window's file go with it.
bool is_doomed(const WindowInfo* w, const WindowInfo* window) {
    return w != window && !w->visible && w->file == window->file;
}

bool same_area(const WindowInfo* a, const WindowInfo* b) {
    return a->top_row == b->top_row && a->bottom_row == b->bottom_row &&
           a->start_col == b->start_col && a->end_col == b->end_col;
}

bool same_columns(const WindowInfo* a, const WindowInfo* b) {
    return a->start_col == b->start_col && a->end_col == b->end_col;
}

bool same_rows(const WindowInfo* a, const WindowInfo* b) {
    return a->top_row == b->top_row && a->bottom_row == b->bottom_row;
}

WindowInfo* list_tail() {
    WindowInfo* w = editor_status.window_list;
    while (w != nullptr && w->next != nullptr)
        w = w->next;
    return w;
}

// A hidden window that may take over, searched from the end of the list backwards.
WindowInfo* last_hidden(const WindowInfo* window, bool need_same_area) {
    // Doomed windows are passed over because close_window deletes them before take_over uses the
    // heir, which would then be a dangling pointer.
    for (WindowInfo* w = list_tail(); w != nullptr; w = w->prev)
        if (w != window && !w->visible && !is_doomed(w, window) &&
            (!need_same_area || same_area(w, window)))
            return w;
    return nullptr;
}

enum Side { ABOVE, BELOW, RIGHT, LEFT };

// Neighbours lie two apart because the row or column between them belongs to neither text area: it
// holds the lower window's header or the divider. A window ending at row 10 is ABOVE one whose
// top_row is 12, with the header in row 11; one ending at column 39 is LEFT of one starting at 41.
bool is_neighbour(const WindowInfo* w, const WindowInfo* window, Side side) {
    switch (side) {
    case ABOVE:
        return same_columns(w, window) && w->bottom_row + 2 == window->top_row;
    case BELOW:
        return same_columns(w, window) && w->top_row == window->bottom_row + 2;
    case RIGHT:
        return same_rows(w, window) && w->start_col == window->end_col + 2;
    case LEFT:
        return same_rows(w, window) && w->end_col + 2 == window->start_col;
    }
    return false;
}

WindowInfo* visible_neighbour(const WindowInfo* window, Side side) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w != window && w->visible && is_neighbour(w, window, side))
            return w;
    return nullptr;
}

// The window that takes over window's area, with the area it ends up with; null when none can.
WindowInfo* find_heir(const WindowInfo* window, WindowInfo& area) {
    area = *window;
    if (WindowInfo* w = last_hidden(window, true))
        return w;
    for (Side side : {ABOVE, BELOW, RIGHT, LEFT}) {
        WindowInfo* w = visible_neighbour(window, side);
        if (w == nullptr)
            continue;
        // The neighbour's own area is stretched over the closing one, on the shared side only.
        // With the neighbour ABOVE in rows 1 to 10 and the window in rows 12 to 20, the result is
        // rows 1 to 20, and the old header row 11 falls inside it.
        area = *w;
        if (side == ABOVE)
            area.bottom_row = window->bottom_row;
        else if (side == BELOW)
            area.top_row = window->top_row;
        else if (side == RIGHT)
            area.start_col = window->start_col;
        else
            area.end_col = window->end_col;
        return w;
    }
    // No neighbour matched, so area still holds the window's own; a hidden window of any other
    // size will do, and take_over resizes it.
    return last_hidden(window, false);
}

// True when window is the last one left once the hidden windows on its file are gone.
bool is_last_window(const WindowInfo* window) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w != window && !is_doomed(w, window))
            return false;
    return true;
}

// Leaves the file open: the closing window still counts in the file's window_count while this
// runs, so the count does not reach zero here.
void destroy_window(WindowInfo* w) {
    unlink_window(w);
    forget_diff_window(w);
    --w->file->window_count;
    --editor_status.window_count;
    delete w;
}

void destroy_hidden_windows_on(const WindowInfo* window) {
    WindowInfo* w = editor_status.window_list;
    while (w != nullptr) {
        WindowInfo* next = w->next;
        if (is_doomed(w, window))
            destroy_window(w);
        w = next;
    }
}

void take_over(WindowInfo* heir, const WindowInfo& area) {
    // The cursor's offsets must be taken before set_area changes the edges they are measured from.
    int distance = heir->cursor_row - first_text_row(heir);
    int col_distance = heir->cursor_col - heir->start_col;
    set_area(heir, area.top_row, area.bottom_row, area.start_col, area.end_col);
    heir->visible = 1;
    fit_ruler(heir);
    // A row offset that would land below the new area falls back to 0, the first text row: with
    // that row at 2 and bottom_row at 10, an offset of 8 stays and 9 becomes 0.
    if (first_text_row(heir) + distance > heir->bottom_row)
        distance = 0;
    place_cursor_row(heir, distance);
    place_cursor_col(heir, col_distance);
    set_page_lines(heir);
    paint_whole_window(heir);
}

// One past the highest letter still used by the file's windows, when that is lower.
void reclaim_letters(FileInfo* file) {
    // With windows a and c left and next_letter at e, the result is d; the gap at b is not
    // refilled. The stored letter is never raised here.
    int16_t next = 'a';
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == file && w->letter + 1 > next)
            next = static_cast<int16_t>(w->letter + 1);
    if (next < file->next_letter)
        file->next_letter = next;
}

bool search_and_seize_has_files() {
    const EditorStatus& es = editor_status;
    return es.sas_active == 1 && (es.sas_wildcard == 1 || es.sas_next_arg < es.sas_arg_count);
}

// The last window is gone but files are left to search: offer to go on.
void offer_more_files() {
    EditorStatus& es = editor_status;
    show_free_memory();
    for (int row = 0; row <= display_info.last_row; ++row)
        clear_to_end(0, row, color(ColorEntry::Text));
    show_text("Press the <SearchAndSeize> key for more files or any other key to quit:  ",
              display_info.last_row);
    int16_t key = read_key(KEY_PLAIN);
    clear_to_end(0, display_info.last_row, color(ColorEntry::Text));
    if (translate_key(key) != REPEAT_SEARCH_AND_SEIZE)
        return;
    // The search starts without a window, so run_command is given null. The stop that close_window
    // set is cleared only when the command returns 0; otherwise it stands.
    es.command = REPEAT_SEARCH_AND_SEIZE;
    es.window_list = nullptr;
    es.current_window = nullptr;
    if (run_command(REPEAT_SEARCH_AND_SEIZE, nullptr) == 0)
        es.stop = 0;
}
} // namespace

void close_window(WindowInfo* window) {
    EditorStatus& es = editor_status;
    WindowInfo* current = es.current_window != nullptr ? es.current_window : window;
    // This writes back the current window, which need not be the one being closed. Nothing has
    // been destroyed yet when it fails, so the close is simply dropped.
    if (write_back(current) != 0)
        return;
    // The heir is chosen before anything is destroyed, so that a refused close changes nothing.
    bool stopping = is_last_window(window);
    WindowInfo area{};
    WindowInfo* heir = nullptr;
    // A hidden window leaves no area to take over: the current window stays current.
    bool keeps_screen = !window->visible && current != window && current->visible;
    // The current window is visible, so destroy_hidden_windows_on cannot remove it; area stays
    // unused on this path.
    if (!stopping && keeps_screen) {
        heir = current;
    } else if (!stopping) {
        heir = find_heir(window, area);
        if (heir == nullptr) {
            warning(window, "cannot close current window");
            return;
        }
    }
    // These go first so that the count tested below drops to zero unless another visible window
    // shows the file. The heir survives, being either visible or not doomed.
    destroy_hidden_windows_on(window);
    if (stopping)
        es.stop = 1;
    else if (!keeps_screen)
        take_over(heir, area);

    FileInfo* file = window->file;
    bool file_closed = --file->window_count == 0;
    unlink_window(window);
    forget_diff_window(window);
    --es.window_count;
    delete window;
    // While more files remain to search the session may go on, so the last window's file is then
    // closed like any other.
    if (file_closed && stopping && !search_and_seize_has_files())
        close_file_as_editor_ends(file);
    else if (file_closed)
        close_windowless_file(file);

    if (stopping) {
        es.current_window = nullptr;
        if (es.file_list == nullptr)
            es.current_file = nullptr;
        if (search_and_seize_has_files())
            offer_more_files();
        return;
    }
    es.current_window = heir;
    es.current_file = heir->file;
    heir->file->display_state = REPAINT_CURRENT;
    build_ruler(heir);
    show_ruler(heir);
    show_window_count(es.window_count);
    if (file_closed) {
        for (WindowInfo* w = es.window_list; w != nullptr; w = w->next)
            if (w->visible)
                paint_header(w);
    } else {
        // Reached only when another window still shows the file; a file closed above is not
        // touched again.
        reclaim_letters(file);
    }
}
