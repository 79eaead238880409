// Zooming: the current window takes the whole screen, every other window is hidden.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t ZoomWindow(WindowInfo* window);
