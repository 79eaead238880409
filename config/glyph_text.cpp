// Screen texts written in UTF-8 in the source and shown as their code page 437 bytes.
#include "config/glyph_text.hpp"

#include "platform/cp437.hpp"
#include "platform/video.hpp"

// Decodes UTF-8 one character at a time into code page 437 bytes, which put_glyph_text then draws.
// The lead byte gives the length, and a sequence cut short ends at the first byte that is no
// continuation, so the NUL is not run over.
std::size_t cp437_text(const char* utf8, char* out, std::size_t size) {
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0 && n + 1 < size) {
        char32_t code_point = *p;
        int length = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 1;
        // Keeps the lead byte's value bits: for "←", E2 86 90, the mask is 0x0F and leaves 2, and
        // the two continuation bytes make it 0x2190.
        if (length > 1)
            code_point &= 0x3Fu >> (length - 1);
        ++p;
        for (int k = 1; k < length && (*p & 0xC0) == 0x80; ++k, ++p)
            code_point = code_point << 6 | (*p & 0x3Fu);
        uint8_t byte = '?';
        if (code_point < 0x80)
            byte = static_cast<uint8_t>(code_point);
        else if (!cp437_from_unicode(code_point, byte))
            byte = '?';
        out[n++] = static_cast<char>(byte);
    }
    out[n] = '\0';
    return n;
}

void put_glyph_text(const char* utf8, int row, int col, uint8_t attr) {
    char line[4 * 81];
    cp437_text(utf8, line, sizeof line);
    put_text(line, row, col, attr);
}
