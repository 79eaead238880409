// Running a command by its FunctionCode, from any floor. The shell owns the dispatch table
// and defines these; a floor below it calls a command of a higher one only this way.
#pragma once

#include "common/function_codes.hpp"

#include <cstdint>

struct WindowInfo;

using CommandHandler = int16_t (*)(WindowInfo* window);

// What the dispatch does around a handler, as the command list gives it per command.
enum CommandFlags : uint8_t {
    WRITES_BACK = 1, // write the line buffer back first; the command fails (-1) if that fails
    SYNCED = 2,      // afterwards, repeat the command in the other windows under sync mode
};

// Runs command function (0..FUNCTION_COUNT-1) on window as the loop does, with the steps its
// flags name: 0 or -1. EditorStatus command is not changed.
int16_t run_command(int16_t function, WindowInfo* window);
