// Windows: creating them, opening one for a new file, and taking one out of the list.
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

// Closes a file whose last window went (close_file), and counts it off the status line.
void close_windowless_file(FileInfo* file);

// Unlinks a window from the window list; the record stays allocated.
void unlink_window(WindowInfo* window);
