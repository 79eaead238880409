// Window management: creating, splitting, sizing, zooming, cycling and closing windows.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

// A window on file over rows header_row..bottom_row and columns start_col..end_col, linked
// after the current window; its cursor is on line 1. Null (after "out of memory") on failure.
WindowInfo* new_window(int header_row, int bottom_row, int start_col, int end_col, FileInfo* file);
// A window for EditorStatus current_file in the place of the current window, which is hidden.
// On failure a file left without a window is closed.
int16_t open_window();
// Closes a window; a neighbour or a hidden window takes over its area. Closing its file's last
// window closes the file; closing the last window of all sets stop.
void close_window(WindowInfo* window);

// Unlinks a window from the window list; the record stays allocated.
void unlink_window(WindowInfo* window);

int16_t SizeWindow(WindowInfo* window);
int16_t SplitHorizontal(WindowInfo* window);
int16_t SplitVertical(WindowInfo* window);
int16_t NextWindow(WindowInfo* window);
int16_t PreviousWindow(WindowInfo* window);
int16_t ZoomWindow(WindowInfo* window);
int16_t NextHiddenWindow(WindowInfo* window);
