// Rturn, AddLine and SplitLine: a new line below the cursor line, the cursor line split or not.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t line_break(WindowInfo* window); // Rturn, AddLine, SplitLine (and WRAP_SPLIT)
