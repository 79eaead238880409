// Numbers typed at a prompt.
#pragma once

#include <cstdint>

struct WindowInfo;

// Leading blanks and tabs, an optional sign, then digits up to the first other character; no
// digit reads as 0. The value saturates instead of wrapping, so that a huge answer stays out
// of every range rather than landing inside one.
int64_t read_decimal(const char* text);

enum NumberAnswer : int16_t { ANSWER_CANCELLED = -1, ANSWER_EMPTY = 0, ANSWER_GIVEN = 1 };

// Asks prompt on the window's bottom row, offering offered; value is set for ANSWER_GIVEN.
NumberAnswer ask_number(const WindowInfo* window, const char* prompt, int offered, int64_t& value);
