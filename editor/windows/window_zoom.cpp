// Zooming: the current window takes the whole screen, every other window is hidden.
#include "editor/windows/window_zoom.hpp"

#include "editor/screen/paint.hpp"

#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

// Hidden windows stay in the list and get the full-screen area too, so each keeps its own cursor
// and a ruler built for the new width.
int16_t ZoomWindow(WindowInfo* window) {
    diff_definition.defined = 0;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (w != window)
            w->visible = 0;
        // Both distances must be taken before set_area moves the edges they count from: column 45
        // in a window starting at 40 gives 5.
        int distance = w->cursor_row - first_text_row(w);
        int col_distance = w->cursor_col - w->start_col;
        set_area(w, 1, display_info.last_row, 0, last_column());
        place_cursor_row(w, distance);
        place_cursor_col(w, col_distance);
        set_page_lines(w);
        build_ruler(w);
    }
    RedrawScreen(window);
    show_ruler(window);
    return 0;
}
