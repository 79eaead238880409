// The command table: one handler per FunctionCode.
#pragma once

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/state/commands.hpp"

extern const CommandHandler command_table[FUNCTION_COUNT];
