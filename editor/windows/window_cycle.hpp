// Moving between windows: the next or previous visible one, or a hidden one brought back.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t NextWindow(WindowInfo* window);
int16_t PreviousWindow(WindowInfo* window);
int16_t NextHiddenWindow(WindowInfo* window);
