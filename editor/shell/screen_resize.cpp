// The screen following the terminal: a resize fits the windows to it and paints it again.
#include "editor/shell/screen_resize.hpp"

#include "editor/display/screen_layers.hpp"
#include "editor/display/screen_setup.hpp"
#include "editor/display/video.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/windows/window_retile.hpp"
#include "platform/console.hpp"

void install_screen_resize() {
    set_resize_handler(resize_screen);
    set_full_repaint(repaint_whole_screen);
}

void repaint_whole_screen() {
    WindowInfo* window = editor_status.current_window;
    if (window != nullptr && window->visible) {
        RedrawScreen(window);
        // What the editor loop refreshes before each key: the status line's character field,
        // the ruler pointer and the cursor.
        show_position(window);
        show_ruler_pointer(window);
        set_cursor(window->cursor_col, window->cursor_row);
    } else if (sign_on_shown()) {
        clear_screen();
        show_sign_on();
    } else {
        RedrawScreen(nullptr);
    }
    video_memory().repaint_requested = false;
    redraw_layers();
}

void resize_screen(int rows, int columns) {
    const WindowInfo* current = editor_status.current_window;
    RowMoves moves{};
    moves.old_rows = screen_rows();
    moves.old_last = display_info.last_row;
    moves.old_bottom = current != nullptr ? current->bottom_row : display_info.last_row;
    const int old_columns = display_info.screen_columns;
    if (!row_message_shown())
        forget_row_message();
    if (!video_memory().resize(rows, columns))
        return; // no memory for it: the screen keeps its size, the terminal shows it cut
    set_display_geometry();
    retile_windows(moves.old_last + 1, old_columns);
    moves.new_rows = screen_rows();
    moves.new_last = display_info.last_row;
    moves.new_bottom = current != nullptr ? current->bottom_row : display_info.last_row;
    set_row_moves(moves);
    repaint_whole_screen();
    clear_row_moves();
}
