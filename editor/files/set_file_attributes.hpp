// SetFileAttributes: the DOS attribute letters of a file, typed at a prompt.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t SetFileAttributes(WindowInfo* window);
