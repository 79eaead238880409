// Text from outside (file names, arguments) made safe to print on a terminal.
#include "common/printable.hpp"

namespace {
// Whether the continuation byte at i belongs to a sequence that a lead byte began before it.
bool continues(std::string_view text, size_t i) {
    size_t back = 1;
    while (back <= 3 && back <= i &&
           (static_cast<unsigned char>(text[i - back]) & 0xC0) == 0x80)
        ++back;
    if (back > 3 || back > i)
        return false;
    const auto lead = static_cast<unsigned char>(text[i - back]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    return back < length;
}
} // namespace

std::string printable(std::string_view text) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 0xF];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // C1 controls too: as bytes (a terminal reading 8 bits takes 9Bh for CSI) and as
        // UTF-8 (C2h, then 80h..9Fh).
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(byte);
            escape(next);
            ++i;
        } else if (byte < 0x20 || byte == 0x7F ||
                   (byte >= 0x80 && byte <= 0x9F && !continues(text, i))) {
            escape(byte);
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
