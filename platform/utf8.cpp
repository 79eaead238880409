// UTF-8: decoding one character, and checking a stream of bytes for valid UTF-8.
#include "platform/utf8.hpp"

#include <cstring>

Utf8 decode_utf8(const uint8_t* bytes, size_t length, char32_t& code_point, size_t& used) {
    uint8_t lead = bytes[0];
    size_t n;
    char32_t cp;
    if (lead < 0x80) {
        code_point = lead;
        used = 1;
        return Utf8::OK;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return Utf8::INVALID;
    }
    for (size_t i = 1; i < n; ++i) {
        if (i >= length)
            return Utf8::NEED_MORE;
        if ((bytes[i] & 0xC0) != 0x80)
            return Utf8::INVALID;
        cp = cp << 6 | (bytes[i] & 0x3F);
    }
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Utf8::INVALID;
    code_point = cp;
    used = n;
    return Utf8::OK;
}

void Utf8Check::feed(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (m_pending_count > 0 && i < length && !m_invalid) {
        // Complete the sequence the last piece cut, a byte at a time.
        m_pending[m_pending_count++] = bytes[i++];
        char32_t cp;
        size_t used;
        Utf8 state = decode_utf8(m_pending, m_pending_count, cp, used);
        if (state == Utf8::INVALID)
            m_invalid = true;
        else if (state == Utf8::OK)
            m_pending_count = 0;
    }
    while (i < length && !m_invalid) {
        if (i + 8 <= length) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        size_t used;
        switch (decode_utf8(bytes + i, length - i, cp, used)) {
        case Utf8::OK:
            m_multibyte = true;
            i += used;
            break;
        case Utf8::NEED_MORE:
            m_pending_count = static_cast<uint8_t>(length - i);
            std::memcpy(m_pending, bytes + i, m_pending_count);
            i = length;
            break;
        case Utf8::INVALID:
            m_invalid = true;
            break;
        }
    }
}

void Utf8Check::finish() {
    if (m_pending_count > 0)
        m_invalid = true;
    m_pending_count = 0;
}
