// Keystroke macros: writing the store of recordings to a macro file.
#pragma once

#include <cstdint>

struct WindowInfo;

// Asks for a file name and writes the macro file there, replacing a file only when the user
// agrees and only once the new copy is complete. 0, or -1 when the file could not be written.
int16_t SaveMacro(WindowInfo* window);
