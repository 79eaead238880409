// The current-line buffer: every edit of a line passes through it.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// The current-line buffer.
void load_line(LineNode* node);
[[nodiscard]] int16_t store_line(LineNode* node, WindowInfo* window, int16_t trim);
