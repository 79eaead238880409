// A search pattern with its skip tables.
#pragma once

#include <cstdint>

constexpr int PATTERN_SIZE = 80; // an answer: 79 bytes and the terminator
// A pattern in the bytes of a file of the other encoding: a code-page-437 character is at most
// three bytes of UTF-8.
constexpr int PATTERN_BYTES = 3 * (PATTERN_SIZE - 1) + 1;

struct SearchPattern {
    int16_t length;
    int16_t undefined; // non-zero while the pattern cannot be searched for
    char text[PATTERN_BYTES];
    int16_t forward_rematch;
    int16_t backward_rematch;
    int16_t forward_skip[256];
    int16_t backward_skip[256];
    // Set for the pattern as a UTF-8 file is scanned for it: by_character when its letters
    // fold by Unicode case folding, compared a character at a time.
    int16_t utf8;
    int16_t by_character;
};

enum ReplaceMode : int16_t { PROMPT = 1, NO_PROMPT = 2 };
