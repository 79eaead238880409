// Cursor steps: moving a window's cursor line one line at a time with its number and offset.
#include "editor/edit/cursor_steps.hpp"

#include "editor/screen/ruler.hpp"
#include "editor/state/display_info.hpp"

int max_line_col() {
    return display_info.max_line_length - 1;
}

void rebuild_ruler(WindowInfo* window) {
    build_ruler(window);
    show_ruler(window);
}

