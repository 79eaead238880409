// JoinLine: the next line attached to the cursor line at the cursor.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t JoinLine(WindowInfo* window);
