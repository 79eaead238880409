// DeleteLine: the cursor line goes onto the undo stack and out of the file.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t DeleteLine(WindowInfo* window);
