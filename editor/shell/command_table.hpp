// The command table: one handler per FunctionCode.
#pragma once

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/state/commands.hpp"

struct CommandEntry {
    CommandHandler handler;
    uint8_t flags; // CommandFlags
};

extern const CommandEntry command_table[FUNCTION_COUNT];

// The handler with the write-back its flags ask for, without the synchronisation: what
// sync mode repeats in the other windows.
int16_t run_command_steps(int16_t function, WindowInfo* window);

// The message for a history cut for memory, once per file, after a command.
void show_history_cut(WindowInfo* window);
