// NextDirtyLine and PrevDirtyLine: the nearest line changed since the last save.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t NextDirtyLine(WindowInfo* window);
int16_t PrevDirtyLine(WindowInfo* window);
