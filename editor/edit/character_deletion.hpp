// DeleteChar and StreamDeleteChar: the character under the cursor.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t delete_character(WindowInfo* window); // DeleteChar, StreamDeleteChar
