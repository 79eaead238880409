// JumpToLine: the cursor to a line number typed at a prompt, keeping its column.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t JumpToLine(WindowInfo* window);
