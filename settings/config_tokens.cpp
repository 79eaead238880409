// Tokens and numbers of a configuration file line.
#include "settings/config_tokens.hpp"

// Splits a line into space-separated tokens and reads decimal numbers from them; a caller passes
// the returned pointer back in for the following token until it is nullptr.
const char* next_token(const char* text, std::string_view& token) {
    while (*text == ' ')
        ++text;
    const char* start = text;
    while (*text != ' ' && *text != '\0' && *text != '\n')
        ++text;
    token = std::string_view(start, static_cast<std::size_t>(text - start));
    return *text == ' ' ? text : nullptr;
}

int32_t read_number(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || token[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        negative = token[i++] == '-';
    int64_t value = 0;
    constexpr int64_t LIMIT = int64_t{INT32_MAX} + 1;
    // Digits past the limit are consumed but no longer added, so the 64-bit value cannot overflow:
    // "-99999999999" stops growing at 9999999999, is cut to 2147483648 and returns INT32_MIN.
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        if (value < LIMIT)
            value = value * 10 + (token[i] - '0');
    if (value > LIMIT)
        value = LIMIT;
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}
