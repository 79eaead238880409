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

// What a piece of a text, checked on its own (by another thread, say), tells the check of the
// whole: the continuation bytes it begins with (at most 3: the end of a sequence begun before
// it), whether the bytes from there are valid UTF-8 and hold a character beyond ASCII, and
// where the sequence its end cuts begins (length when none; no matter when invalid).
struct Utf8Piece {
    size_t head = 0;
    size_t tail = 0;
    bool invalid = false;
    bool multibyte = false;
};
Utf8Piece check_utf8_piece(const char* bytes, size_t length);

// Whether a text given in pieces, in order, is valid UTF-8 and holds a character beyond
// ASCII. ASCII costs a test per 32 bytes; once invalid it reads nothing more.
class Utf8Check {
public:
    void feed(const char* bytes, size_t length);
    // As feed(bytes, length) where `piece` is check_utf8_piece(bytes, length).
    void take(const char* bytes, size_t length, const Utf8Piece& piece);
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
