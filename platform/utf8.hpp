// UTF-8: decoding one character, and checking a stream of bytes for valid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

enum class Utf8 { OK, NEED_MORE, INVALID };

// Decodes the character at bytes[0]: OK with its code point and byte count, NEED_MORE when
// the bytes end inside it, INVALID when bytes[0] starts no well-formed sequence (overlong
// forms and surrogates are invalid).
Utf8 decode_utf8(const uint8_t* bytes, size_t length, char32_t& code_point, size_t& used);

// A byte that is no UTF-8 but stands for itself, carried as a lone low surrogate (which no
// valid UTF-8 decodes to): raw_byte_character(0x81) is U+DC81.
constexpr char32_t raw_byte_character(uint8_t byte) {
    return 0xDC00 + byte;
}
constexpr bool is_raw_byte_character(char32_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Whether a text given in pieces, in order, is valid UTF-8 and holds a character beyond
// ASCII. Costs a word test per 8 ASCII bytes; once invalid it reads nothing more.
class Utf8Check {
public:
    void feed(const char* bytes, size_t length);
    // The text ended: a sequence left open makes it invalid.
    void finish();
    bool valid() const { return !m_invalid; }
    bool multibyte() const { return m_multibyte; }

private:
    uint8_t m_pending[4] = {}; // the start of a sequence that the last piece cut
    uint8_t m_pending_count = 0;
    bool m_invalid = false;
    bool m_multibyte = false;
};
