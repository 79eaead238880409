// Window management: creating, splitting, sizing, zooming, cycling and closing windows.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

WindowInfo* new_window(int header_row, int bottom_row, int start_col, int end_col,
                       FileInfo* file); // null on failure
int16_t open_window();
void close_window(WindowInfo* window);

int16_t SizeWindow(WindowInfo* window);
int16_t SplitHorizontal(WindowInfo* window);
int16_t SplitVertical(WindowInfo* window);
int16_t NextWindow(WindowInfo* window);
int16_t PreviousWindow(WindowInfo* window);
int16_t ZoomWindow(WindowInfo* window);
int16_t NextHiddenWindow(WindowInfo* window);
