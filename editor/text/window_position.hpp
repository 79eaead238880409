// Keeping windows consistent: the cursor column, and other windows after lines changed.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t set_column(WindowInfo* window, int line_col, int cursor_col);
void adjust_windows(WindowInfo* window, int32_t delta);
void copy_window(WindowInfo* destination, const WindowInfo* source);
