// Typing a character into the cursor line, in insert or overwrite mode.
#pragma once

#include <cstdint>

struct WindowInfo;

// Handlers that serve several commands tell them apart by EditorStatus command.
int16_t type_character(WindowInfo* window); // FunctionCode 0, the character in EditorStatus key
