// Writing the cursor line back: the line buffer, tabs compressed, stored in the cursor line.
#pragma once

#include <cstdint>

struct WindowInfo;

// Writes the line buffer back (tabs compressed, trailing blanks trimmed) before the cursor
// leaves its line: 0, or -1 when the store failed and the cursor must stay where it is.
[[nodiscard]] int16_t write_back(WindowInfo* window);
