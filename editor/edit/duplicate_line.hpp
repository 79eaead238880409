// DuplicateLine: a copy of the cursor line below it.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t DuplicateLine(WindowInfo* window);
