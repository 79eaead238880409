// Code page 437: glyph table, reverse map and ASCII stand-ins.
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Cp437, GlyphsOfSelectedBytes) {
    struct Case {
        uint8_t byte;
        char32_t glyph;
    } cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x11, U'\u25C4'},
        {0x1B, U'\u2190'}, {0x20, U' '},      {0x41, U'A'},      {0x7F, U'\u2302'},
        {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xBA, U'\u2551'},
        {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
        {0xFF, U' '},
    };
    // A uint8_t streams as a character, so the cast to int makes a failure name the byte by its
    // number.
    for (auto c : cases)
        EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, ReverseMapInvertsTheTableForEveryVisibleByte) {
    // Bytes 0x00 and 0xFF are left out because both show as a space, and a space maps back to
    // 0x20, so neither would survive the round trip.
    for (int byte = 1; byte < 0xFF; ++byte) {
        uint8_t back = 0;
        ASSERT_TRUE(cp437_from_unicode(cp437_to_unicode(uint8_t(byte)), back)) << byte;
        EXPECT_EQ(back, byte);
    }
}

// Several code points may share a byte: U+03B2 gives 0xE1 although that byte's own glyph is
// U+00DF, so this direction can't be checked by round trip.
TEST(Cp437, ReverseMapAliasesAndMisses) {
    struct Case {
        char32_t code_point;
        bool found;
        uint8_t byte;
    } cases[] = {
        {U' ', true, 0x20},      {U'\u03B2', true, 0xE1},   {U'\u03BC', true, 0xE6},
        {U'\u2126', true, 0xEA}, {U'\u2205', true, 0xED},   {U'\u00A0', true, 0xFF},
        {U'\u20AC', false, 0},   {U'\U0001F600', false, 0}, {0x110000, false, 0},
    };
    for (auto c : cases) {
        uint8_t byte = 0;
        EXPECT_EQ(cp437_from_unicode(c.code_point, byte), c.found) << uint32_t(c.code_point);
        // On a miss only the return value is checked; the output byte is left unspecified here.
        if (c.found) {
            EXPECT_EQ(byte, c.byte);
        }
    }
}

TEST(Cp437, AsciiStandInsArePrintable) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        char c = cp437_ascii_stand_in(uint8_t(byte));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << byte;
    }
    EXPECT_EQ(cp437_ascii_stand_in('q'), 'q');
    EXPECT_EQ(cp437_ascii_stand_in(0xC9), '+'); // double top-left corner
    EXPECT_EQ(cp437_ascii_stand_in(0xCD), '='); // double horizontal line
    EXPECT_EQ(cp437_ascii_stand_in(0xBA), '|'); // double vertical line
    EXPECT_EQ(cp437_ascii_stand_in(0x82), 'e'); // e acute
}

TEST(Cp437, Utf8EncodingLengths) {
    struct Case {
        char32_t code_point;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u2554', "\xE2\x95\x94"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        // Four bytes hold the longest UTF-8 sequence, with no room for a terminator, so the
        // returned length bounds the string built below.
        char out[4];
        size_t n = encode_utf8(c.code_point, out);
        EXPECT_EQ(std::string(out, n), c.bytes);
    }
}
