// Sizing a window: moving the boundary between the current window and the one above it.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t SizeWindow(WindowInfo* window);
