// Window management: creating, splitting, sizing, zooming, cycling and closing windows.
#include "editor/screen/windows.hpp"

// Not built yet: placeholders so that the editor links.

WindowInfo* new_window(int, int, int, int, FileInfo*) { return nullptr; }
int16_t open_window() { return 0; }
void close_window(WindowInfo*) {}
int16_t SizeWindow(WindowInfo*) { return 0; }
int16_t SplitHorizontal(WindowInfo*) { return 0; }
int16_t SplitVertical(WindowInfo*) { return 0; }
int16_t NextWindow(WindowInfo*) { return 0; }
int16_t PreviousWindow(WindowInfo*) { return 0; }
int16_t ZoomWindow(WindowInfo*) { return 0; }
int16_t NextHiddenWindow(WindowInfo*) { return 0; }
