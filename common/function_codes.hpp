// FunctionCodes: the number of every command, as the key tables and the dispatch use them.
#pragma once

#include <cstdint>

enum FunctionCode : int16_t {
#define KWE_COMMAND(code, id, name, handler, flags) id = code,
#include "common/commands.def"
#undef KWE_COMMAND
    // A split that skips the binary-file test, used by word wrap; no key reaches it.
    WRAP_SPLIT,
};

// The commands a key can reach: 0..137.
constexpr int FUNCTION_COUNT = WRAP_SPLIT;
static_assert(FUNCTION_COUNT == 138, "one row per FunctionCode 0..137 in commands.def");
