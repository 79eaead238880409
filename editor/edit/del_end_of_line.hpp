// DelEndOfLine: cuts the cursor line at the cursor.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t DelEndOfLine(WindowInfo* window);
