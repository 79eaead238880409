// File-wide movement: the cursor to the first line of the file or to its end-of-file line.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t EndOfFile(WindowInfo* window);
int16_t TopOfFile(WindowInfo* window);
