// Word movement: the cursor to the first character of the next or the previous word.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t WordRight(WindowInfo* window);
int16_t WordLeft(WindowInfo* window);
