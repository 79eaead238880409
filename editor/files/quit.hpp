// Quit: closing the current window, asking first when that abandons changes.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t Quit(WindowInfo* window);
