// Placing a window's cursor on a found position.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

void move_to_found_line(WindowInfo* window, LineNode* line, int32_t line_number, int column);
