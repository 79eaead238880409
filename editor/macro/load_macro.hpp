// Keystroke macros: replacing the store of recordings with a macro file.
#pragma once

#include <cstdint>

struct WindowInfo;

// Asks for the macro file and loads it when it is one; a file that is not, or cannot be read,
// changes nothing and gives -1.
int16_t LoadMacro(WindowInfo* window);
