// Splitting a window in two, one above the other or side by side.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t SplitHorizontal(WindowInfo* window);
int16_t SplitVertical(WindowInfo* window);
