// Sizing a window: moving the boundary between the current window and the one above it.
#include "editor/windows/window_size.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

namespace {
constexpr char SIZE_PROMPT[] = "Press Up or Down to change window size.  Press Return when done.";

WindowInfo* upper_neighbour(const WindowInfo* window) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w != window && w->visible && w->bottom_row + 2 == window->top_row)
            return w;
    return nullptr;
}

bool ends_sizing(int16_t key, int16_t command) {
    if (key == KEY_ENTER || key == KEY_ESC)
        return true;
    return command == RTURN || command == NEXT_LINE || command == BEG_NEXT_LINE ||
           command == ABORT_COMMAND;
}

// Sets ruler to the mode once the window has room for it; the cursor keeps to its text rows
// and to what line 1 allows. True when the window gained a ruler.
bool settle(WindowInfo* window, bool take_mode_ruler) {
    int16_t had_ruler = window->ruler;
    int row = window->cursor_row;
    if (take_mode_ruler)
        window->ruler = mode_settings.Ruler != 0 ? 1 : 0;
    fit_ruler(window);
    place_cursor_row(window, row - first_text_row(window));
    set_page_lines(window);
    return window->ruler && !had_ruler;
}

// Moves the boundary one row up (delta -1) or down (+1).
void move_boundary(WindowInfo* window, WindowInfo* upper, int delta) {
    window->top_row = static_cast<int16_t>(window->top_row + delta);
    upper->bottom_row = static_cast<int16_t>(upper->bottom_row + delta);
    // The upper window's cursor leaves its vanished last row with it.
    if (upper->cursor_row > upper->bottom_row)
        upper->cursor_row = upper->bottom_row;
    bool upper_gained = settle(upper, delta > 0 && mode_settings.Ruler && !upper->ruler);
    settle(window, true);
    paint_window(upper);
    if (upper_gained) {
        build_ruler(upper);
        show_ruler(upper);
    }
}

// Hidden windows that shared the old boundary follow it, as long as they keep a text row.
void move_hidden_windows(int old_bottom, int new_bottom, int old_top, int new_top) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (w->visible)
            continue;
        int row = w->cursor_row;
        if (w->bottom_row == old_bottom && new_bottom >= w->top_row)
            w->bottom_row = static_cast<int16_t>(new_bottom);
        else if (w->top_row == old_top && new_top <= w->bottom_row)
            w->top_row = static_cast<int16_t>(new_top);
        else
            continue;
        fit_ruler(w);
        place_cursor_row(w, row - first_text_row(w));
        set_page_lines(w);
    }
}
} // namespace

int16_t SizeWindow(WindowInfo* window) {
    // The system's own texts exactly as written ("can not", not "cannot"): do not fix.
    if (window->vertical) {
        warning(window, "can not resize vertical window");
        return 0;
    }
    if (window->top_row == 1) { // its header is the screen's first row
        warning(window, "can not resize top window");
        return 0;
    }
    if (write_back(window) != 0)
        return -1;
    BorrowedRow prompt(SIZE_PROMPT, window->bottom_row, color(ColorEntry::MessageLine));
    WindowInfo* upper = upper_neighbour(window);
    if (upper == nullptr || upper->vertical) {
        // The tiling leaves a full-width window below the top always a neighbour above.
        if (upper != nullptr) // "can not": the system's own text exactly as written
            warning(prompt.row(), "can not resize vertical window");
        return 0;
    }
    int old_bottom = upper->bottom_row;
    int old_top = window->top_row;
    uint32_t generation = video_memory().generation();
    for (;;) {
        int16_t key = read_key(KEY_PLAIN);
        int16_t command = translate_key(key);
        if (video_memory().generation() != generation) {
            // The screen changed size and the windows were fitted to it: the boundary now
            // lies where the resize put it.
            generation = video_memory().generation();
            upper = upper_neighbour(window);
            if (upper == nullptr || upper->vertical || window->vertical)
                return 0;
            old_bottom = upper->bottom_row;
            old_top = window->top_row;
        }
        if (ends_sizing(key, command))
            break;
        if (command == LINE_UP && text_rows(upper) > 1)
            move_boundary(window, upper, -1);
        else if (command == LINE_DOWN && text_rows(window) > 1)
            move_boundary(window, upper, +1);
        else
            continue;
        paint_header(window);
        build_ruler(window);
        show_ruler(window);
        show_ruler_pointer(window);
        paint_window(window);
        prompt.show_again(prompt.row());
    }
    move_hidden_windows(old_bottom, upper->bottom_row, old_top, window->top_row);
    return 0;
}
