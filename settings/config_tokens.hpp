// Tokens and numbers of a configuration file line.
#pragma once

#include <cstdint>
#include <string_view>

// Skips blanks (spaces only: a tab belongs to a token) and takes the token up to the next
// blank, NUL or line feed; the token is a view into the line. Returns the stopping blank, or
// nullptr when the scan stopped at the end of the line (a NUL or a line feed).
const char* next_token(const char* text, std::string_view& token);

// A token that is missing (empty) or starts a comment.
constexpr bool no_value(std::string_view token) {
    return token.empty() || token[0] == ';';
}

// A decimal number: leading blanks and tabs skipped, an optional sign, then the digits up to
// the first other character; 0 without digits. Saturates at the limits of int32_t.
int32_t read_number(std::string_view token);
