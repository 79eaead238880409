// SwitchEncoding: reads the current file's bytes as UTF-8 or as code page 437.
#pragma once

#include <cstdint>

struct WindowInfo;

// Changes no byte of the file: only how its bytes are read, shown and typed into. A binary
// file stays bytes (-1, with a warning).
int16_t SwitchEncoding(WindowInfo* window);
