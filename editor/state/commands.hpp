// Running a command by its FunctionCode, from any floor. The shell owns the dispatch table
// and defines these; a floor below it calls a command of a higher one only this way.
#pragma once

#include "common/function_codes.hpp"

#include <cstdint>

struct WindowInfo;

using CommandHandler = int16_t (*)(WindowInfo* window);

// Runs command function (0..FUNCTION_COUNT-1) on window as the loop would: 0 or -1.
int16_t run_command(int16_t function, WindowInfo* window);

// Repeats EditorStatus command in the other visible windows when sync mode is on.
void sync_windows(WindowInfo* window);
