// Text from outside (file names, arguments) made safe to print on a terminal.
#include "common/printable.hpp"

std::string printable(std::string_view text) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}
