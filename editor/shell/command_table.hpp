// The command table: one handler per FunctionCode.
#pragma once

#include "common/function_codes.hpp"

#include <cstdint>

struct WindowInfo;

using CommandHandler = int16_t (*)(WindowInfo* window);

extern const CommandHandler command_table[FUNCTION_COUNT];

// KeyCodes that other code names.
enum KeyCode : int16_t {
    KEY_BREAK = 256,
    KEY_ESC = 258,
    KEY_ENTER = 262,
};
