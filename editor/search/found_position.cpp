// Placing a window's cursor on a found position.
#include "editor/search/found_position.hpp"

// Not built yet: placeholders so that the editor links.

void move_to_found_line(WindowInfo*, LineNode*, int32_t, int) {}
