// BlockToFile: the marked block written to a named file, replacing or appending.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t BlockToFile(WindowInfo* window);
