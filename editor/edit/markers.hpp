// The three position markers of a file: SetMark1 to 3 and GotoMark1 to 3.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t set_mark(WindowInfo* window);
int16_t goto_mark(WindowInfo* window);
