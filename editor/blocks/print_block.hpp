// PrintBlock: the current file or the marked block sent to the printer, with a counter.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t PrintBlock(WindowInfo* window);
