// BIOS keys: readings for key names and typed bytes, checked through get_key's algorithm.
#include "platform/bios_keys.hpp"

#include "common/names.hpp"
#include "editor/keyboard/keyboard.hpp"

#include <gtest/gtest.h>

TEST(BiosKeys, EveryKeyNameGivesItsKeyCode) {
    // A round trip from name to reading to key code. A name added to the table without a reading
    // fails here. Named keys have codes from 256 up, clear of the character codes.
    for (const Keyword& key : KEY_NAMES) {
        BiosReading reading;
        ASSERT_TRUE(bios_reading_for_key_name(key.name, reading)) << key.name;
        EXPECT_EQ(key_code_of_reading(reading), 256 + key.value) << key.name;
    }
}

TEST(BiosKeys, ReadingsOfNamedKeys) {
    struct Case {
        const char* name;
        // The high byte is the scan code and the low byte the character, as the BIOS delivers
        // them.
        uint16_t word;
        uint8_t shift;
    };
    const Case cases[] = {
        {"f1", 0x3B00, 0},
        {"grey-", 0x4A2D, 0}, // Num Lock off
        {"center", 0x4C00, 0},
        {"up", 0x48E0, 0},
        {"c+up", 0x8DE0, CTRL_DOWN},
        {"s+a+q", 0x1000, LEFT_SHIFT | ALT_DOWN},
        {"c+backspace", 0x0E7F, CTRL_DOWN},
        {"greyenter", 0xE00D, 0},
        {"c+greyenter", 0xE00A, CTRL_DOWN},
        {"a+tab", 0xA500, ALT_DOWN},
        {"s+tab", 0x0F00, LEFT_SHIFT},
        {"C+PGDN", 0x76E0, CTRL_DOWN},
        {"c+@", 0x0300, CTRL_DOWN},
        {"a+<", 0x3300, ALT_DOWN},
        {"s+c+left", 0x73E0, LEFT_SHIFT | CTRL_DOWN},
    };
    for (const Case& c : cases) {
        BiosReading reading;
        ASSERT_TRUE(bios_reading_for_key_name(c.name, reading)) << c.name;
        EXPECT_EQ(reading.word(), c.word) << c.name;
        EXPECT_EQ(reading.shift, c.shift) << c.name;
    }
}

TEST(BiosKeys, NamesWithoutAReading) {
    // The order of the prefixes matters: a+s+q is refused here, while s+a+q is accepted above.
    for (const char* name : {"", "q", "s+q", "f13", "c+", "s+", "c+a+", "greyfoo", "a+center",
                             "c+1", "c+;", "a+s+q", "s+a+greyenterxxxxxxxx"}) {
        // Filled with arbitrary values to show that a failed lookup leaves the reading untouched.
        BiosReading reading{0x12, 0x34, 0x56};
        EXPECT_FALSE(bios_reading_for_key_name(name, reading)) << name;
        EXPECT_EQ(reading, (BiosReading{0x12, 0x34, 0x56})) << name;
    }
}

TEST(BiosKeys, TypedCharactersGiveThemselves) {
    for (int c = 32; c < 256; ++c) {
        // 127 has its own row in TypedBytes.
        if (c == 127)
            continue;
        BiosReading reading = bios_reading_for_character(static_cast<uint8_t>(c));
        EXPECT_EQ(key_code_of_reading(reading), c) << c;
    }
}

// Control bytes give key codes above 255, other bytes give themselves. Byte 1 is Ctrl with the A
// key: 0x1E01 has the same scan code 0x1E as a and A. Bytes from 127 up have scan code 0.
TEST(BiosKeys, TypedBytes) {
    struct Case {
        uint8_t c;
        uint16_t word;
        uint8_t shift;
        int key_code;
    };
    const Case cases[] = {
        {9, 0x0F09, 0, 268},
        {13, 0x1C0D, 0, 262},
        {27, 0x011B, 0, 258},
        {8, 0x0E08, 0, 265},
        {1, 0x1E01, CTRL_DOWN, 431},
        {0, 0x0300, CTRL_DOWN, 430},
        {10, 0x240A, CTRL_DOWN, 440},
        {28, 0x2B1C, CTRL_DOWN, 458},
        {31, 0x0C1F, CTRL_DOWN, 461},
        {'a', 0x1E61, 0, 'a'},
        {'A', 0x1E41, LEFT_SHIFT, 'A'},
        {'~', 0x297E, LEFT_SHIFT, '~'},
        {' ', 0x3920, 0, ' '},
        {'-', 0x0C2D, 0, '-'},
        {127, 0x007F, 0, 127},
        {200, 0x00C8, 0, 200},
        {255, 0x00FF, 0, 255},
    };
    for (const Case& c : cases) {
        BiosReading reading = bios_reading_for_character(c.c);
        EXPECT_EQ(reading.word(), c.word) << int(c.c);
        EXPECT_EQ(reading.shift, c.shift) << int(c.c);
        EXPECT_EQ(key_code_of_reading(reading), c.key_code) << int(c.c);
    }
}

TEST(BiosKeys, UsLayoutAndKeys) {
    EXPECT_EQ(us_layout_key('!').scan, 0x02);
    EXPECT_TRUE(us_layout_key('!').shift);
    EXPECT_FALSE(us_layout_key('1').shift);
    EXPECT_EQ(us_layout_key('m').scan, 0x32);
    EXPECT_EQ(us_layout_key('|').scan, 0x2B);
    // Scan code 0 means that the layout has no key for the character; Tab is not treated as a
    // character key here.
    EXPECT_EQ(us_layout_key(0x80).scan, 0);
    EXPECT_EQ(us_layout_key('\t').scan, 0);

    BiosReading reading;
    ASSERT_TRUE(bios_reading_for_key(PcKey::PAD_MINUS, CTRL_DOWN, reading));
    EXPECT_EQ(reading.word(), 0x8E00);
    // Not every key has a reading with every modifier; the result is then false.
    EXPECT_FALSE(bios_reading_for_key(PcKey::CENTER, ALT_DOWN, reading));
    // The capital letter names the same key as the small one, so the word equals that of s+a+q.
    ASSERT_TRUE(bios_reading_for_main_key('Q', ALT_DOWN, reading));
    EXPECT_EQ(reading.word(), 0x1000);
    EXPECT_FALSE(bios_reading_for_main_key('5', CTRL_DOWN, reading));
}
