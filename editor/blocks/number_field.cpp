// NumberBlock's numbers.
#include "editor/blocks/number_field.hpp"

#include <cstring>

// Reads, adds and writes decimal numbers of 32 bits. The arithmetic goes through uint32_t, where
// overflow wraps by definition instead of being undefined as it is for int32_t, and the result is
// cast back.
int32_t read_number(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

int32_t add_wrapping(int32_t value, int32_t increment) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(increment));
}

void format_number_field(char* field, int width, int32_t value, bool right) {
    char digits[16];
    int n = 0;
    // Negating as unsigned keeps the lowest value right: -2147483648 has the magnitude 2147483648,
    // which int32_t cannot hold.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (value < 0)
        digits[n++] = '-';
    char text[16];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    std::memset(field, ' ', width);
    // With width 3, 12345 becomes 123 when left-justified and 345 when right-justified.
    if (!right)
        std::memcpy(field, text, n < width ? n : width);
    else if (n <= width)
        std::memcpy(field + width - n, text, n);
    else
        std::memcpy(field, text + n - width, width);
}
