// DirList: pick a file from a listing of a directory or pattern and open it.
#pragma once

#include <cstdint>

struct WindowInfo;

// Runs with a window or without one (start-up). 0 once a file was chosen (whatever its
// opening gave) or the answer matched nothing; non-zero when cancelled or failed.
int16_t DirList(WindowInfo* window);
