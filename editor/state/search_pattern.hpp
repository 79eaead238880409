// A search pattern with its skip tables.
#pragma once

#include <cstdint>

constexpr int PATTERN_SIZE = 80; // 79 characters and the terminator

struct SearchPattern {
    int16_t length;
    int16_t undefined; // non-zero while the pattern cannot be searched for
    char text[PATTERN_SIZE];
    int16_t forward_rematch;
    int16_t backward_rematch;
    int8_t forward_skip[256];
    int8_t backward_skip[256];
};

enum ReplaceMode : int16_t { PROMPT = 1, NO_PROMPT = 2 };
