// WordDelete: the word or blanks at the cursor; at the end of a line, the next line joined.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t WordDelete(WindowInfo* window);
