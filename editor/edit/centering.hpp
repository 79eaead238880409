// Centring: the cursor to the window's middle row (CenterWindow), or its line (CenterLine).
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t center_window(WindowInfo* window); // CenterWindow and CenterLine
// CenterLine's move of the view without the write-back and the synchronisation: the cursor
// line goes to the middle row, line 1 never below the first text row.
void center_line(WindowInfo* window);
