// The ruler row of a window, with its margins and the cursor pointer.
#include "editor/screen/ruler.hpp"

// Not built yet: placeholders so that the editor links.

void build_ruler(WindowInfo*) {}
void show_ruler(WindowInfo*) {}
void show_ruler_pointer(WindowInfo*) {}
void hide_ruler_pointer(WindowInfo*) {}
void refresh_rulers() {}
