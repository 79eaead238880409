// ToggleSearchCase: letters compared with or without regard to case.
#pragma once

#include <cstdint>

struct WindowInfo;

// Also run from a line-input prompt, with no window.
int16_t ToggleSearchCase(WindowInfo* window);
