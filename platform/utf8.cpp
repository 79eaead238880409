// UTF-8: decoding one character, and checking a stream of bytes for valid UTF-8.
#include "platform/utf8.hpp"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {
constexpr uint64_t HIGH_BITS = 0x8080808080808080u;

// The first of the 8 bytes in `word` (as read from memory) at or above 0x80; one is.
size_t first_high(uint64_t word) {
    uint64_t high = word & HIGH_BITS;
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<size_t>(std::countr_zero(high)) / 8;
    else
        return static_cast<size_t>(std::countl_zero(high)) / 8;
}

#if defined(__x86_64__)
// A table of 16 bytes in both 128-bit lanes, for the lookups by nibble.
__attribute__((target("avx2"))) __m256i in_both_lanes(const uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// The check 32 bytes at a time, by tables: each byte with the one before tells, through three
// lookups of a nibble, what would be wrong with the pair (a flag per fault, all set in none
// but the pair's own table entries); a continuation byte that a lead two or three bytes back
// calls for is told apart from one that ends an overlong or stray run. Checks from i while 32
// bytes are left, all but a sequence the last block may cut, and returns where the character
// that ends the checked bytes begins, for the check byte by byte to go on from; length when
// invalid.
__attribute__((target("avx2"))) size_t check_blocks(const uint8_t* bytes, size_t i, size_t length,
                                                    bool& invalid, bool& multibyte) {
    constexpr uint8_t TOO_SHORT = 1 << 0;  // a lead, then no continuation
    constexpr uint8_t TOO_LONG = 1 << 1;   // ASCII, then a continuation
    constexpr uint8_t OVERLONG_3 = 1 << 2; // E0, then 80..9F
    constexpr uint8_t TOO_LARGE = 1 << 3;  // F4, then 90..BF; F5..FF
    constexpr uint8_t SURROGATE = 1 << 4;  // ED, then A0..BF
    constexpr uint8_t OVERLONG_2 = 1 << 5; // C0 or C1
    constexpr uint8_t TOO_LARGE_1000 = 1 << 6;
    constexpr uint8_t OVERLONG_4 = 1 << 6; // F0, then 80..8F
    constexpr uint8_t TWO_CONTS = 1 << 7;  // a continuation, then one: fine only if called for
    constexpr uint8_t CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;
    constexpr uint8_t L4 = CARRY | TOO_LARGE | TOO_LARGE_1000;
    // Each table is indexed by a nibble: the high one of the byte before, its low one, the
    // high one of the byte.
    constexpr uint8_t LEAD_C = TOO_SHORT | OVERLONG_2;
    constexpr uint8_t LEAD_E = TOO_SHORT | OVERLONG_3 | SURROGATE;
    constexpr uint8_t LEAD_F = TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4;
    static constexpr uint8_t by_lead_high[16] = {
        TOO_LONG,  TOO_LONG,  TOO_LONG,  TOO_LONG,  TOO_LONG, TOO_LONG,  TOO_LONG, TOO_LONG,
        TWO_CONTS, TWO_CONTS, TWO_CONTS, TWO_CONTS, LEAD_C,   TOO_SHORT, LEAD_E,   LEAD_F};
    constexpr uint8_t LOW_0 = CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4;
    constexpr uint8_t LOW_1 = CARRY | OVERLONG_2;
    constexpr uint8_t LOW_4 = CARRY | TOO_LARGE;
    constexpr uint8_t LOW_D = L4 | SURROGATE;
    static constexpr uint8_t by_lead_low[16] = {LOW_0, LOW_1, CARRY, CARRY, LOW_4, L4,    L4, L4,
                                                L4,    L4,    L4,    L4,    L4,    LOW_D, L4, L4};
    constexpr uint8_t C8 =
        TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4;
    constexpr uint8_t C9 = TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE;
    constexpr uint8_t CA = TOO_LONG | OVERLONG_2 | TWO_CONTS | SURROGATE | TOO_LARGE;
    static constexpr uint8_t by_next_high[16] = {
        TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
        C8,        C9,        CA,        CA,        TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT};
    const __m256i lead_high = in_both_lanes(by_lead_high);
    const __m256i lead_low = in_both_lanes(by_lead_low);
    const __m256i next_high = in_both_lanes(by_next_high);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i high_bit = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i third_from = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m256i fourth_from = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));
    size_t start = i;
    __m256i prev = _mm256_setzero_si256(); // the start of the run: as after ASCII
    __m256i error = _mm256_setzero_si256();
    __m256i high = _mm256_setzero_si256();
    for (; length - i >= 32; i += 32) {
        __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        high = _mm256_or_si256(high, in);
        // The 32 bytes that end 1, 2 and 3 before each of `in`.
        __m256i carried = _mm256_permute2x128_si256(prev, in, 0x21);
        __m256i prev1 = _mm256_alignr_epi8(in, carried, 15);
        if (_mm256_testz_si256(_mm256_or_si256(in, prev1), high_bit)) {
            prev = in;
            continue; // ASCII after ASCII
        }
        __m256i prev2 = _mm256_alignr_epi8(in, carried, 14);
        __m256i prev3 = _mm256_alignr_epi8(in, carried, 13);
        __m256i faults = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(
                                 lead_high, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                             _mm256_shuffle_epi8(lead_low, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(next_high, _mm256_and_si256(_mm256_srli_epi16(in, 4), nibble)));
        __m256i called_for = _mm256_and_si256(_mm256_or_si256(_mm256_subs_epu8(prev2, third_from),
                                                              _mm256_subs_epu8(prev3, fourth_from)),
                                              high_bit);
        error = _mm256_or_si256(error, _mm256_xor_si256(called_for, faults));
        prev = in;
    }
    if (!_mm256_testz_si256(error, error)) {
        invalid = true;
        return length;
    }
    if (!_mm256_testz_si256(high, high_bit))
        multibyte = true;
    // The last character may go on past the blocks: it is checked again whole.
    size_t last = i;
    while (last > start && i - last < 4 && (bytes[last - 1] & 0xC0) == 0x80)
        --last;
    return last > start ? last - 1 : start;
}

bool has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Checks bytes[i..length), setting `invalid` at the first ill-formed sequence (and stopping
// there) and `multibyte` at a character beyond ASCII. Returns where the sequence that the end
// cuts begins, or length.
size_t check_run(const uint8_t* bytes, size_t i, size_t length, bool& invalid, bool& multibyte) {
#if defined(__x86_64__)
    if (length - i >= 64 && has_avx2()) {
        i = check_blocks(bytes, i, length, invalid, multibyte);
        if (invalid)
            return length;
    }
#endif
    while (i < length) {
        if (length - i >= 32) {
            uint64_t words[4];
            std::memcpy(words, bytes + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & HIGH_BITS) == 0) {
                i += 32;
                continue;
            }
            size_t k = 0;
            while ((words[k] & HIGH_BITS) == 0)
                ++k;
            i += k * 8 + first_high(words[k]);
        } else if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        size_t used;
        switch (decode_utf8(bytes + i, length - i, cp, used)) {
        case Utf8::OK:
            multibyte = true;
            i += used;
            break;
        case Utf8::NEED_MORE:
            return i;
        case Utf8::INVALID:
            invalid = true;
            return length;
        }
    }
    return length;
}
} // namespace

void Utf8Check::feed(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (m_pending_count > 0 && i < length && !m_invalid) {
        // Complete the sequence the last piece cut, a byte at a time.
        m_pending[m_pending_count++] = bytes[i++];
        char32_t cp;
        size_t used;
        Utf8 state = decode_utf8(m_pending, m_pending_count, cp, used);
        if (state == Utf8::INVALID) {
            m_invalid = true;
        } else if (state == Utf8::OK) {
            m_pending_count = 0;
            m_multibyte = true;
        }
    }
    if (m_invalid || i >= length)
        return;
    size_t open = check_run(bytes, i, length, m_invalid, m_multibyte);
    if (!m_invalid && open < length) {
        m_pending_count = static_cast<uint8_t>(length - open);
        std::memcpy(m_pending, bytes + open, m_pending_count);
    }
}

Utf8Piece check_utf8_piece(const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    Utf8Piece piece;
    while (piece.head < length && piece.head < 3 && (bytes[piece.head] & 0xC0) == 0x80)
        ++piece.head;
    piece.tail = check_run(bytes, piece.head, length, piece.invalid, piece.multibyte);
    return piece;
}

void Utf8Check::take(const char* text, size_t length, const Utf8Piece& piece) {
    feed(text, piece.head);
    if (piece.tail > piece.head) {
        // A character began at head: the sequence before must have ended.
        if (m_pending_count > 0)
            m_invalid = true;
        m_invalid = m_invalid || piece.invalid;
        m_multibyte = m_multibyte || piece.multibyte;
    }
    feed(text + piece.tail, length - piece.tail);
}

void Utf8Check::finish() {
    if (m_pending_count > 0)
        m_invalid = true;
    m_pending_count = 0;
}
