// The ruler row of a window, with its margins and the cursor pointer.
#pragma once

struct WindowInfo;

void build_ruler(WindowInfo* window);
void show_ruler(WindowInfo* window);
void show_ruler_pointer(WindowInfo* window);
void hide_ruler_pointer(WindowInfo* window);
void refresh_rulers();
