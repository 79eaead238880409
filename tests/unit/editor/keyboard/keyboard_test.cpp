// Keyboard input: the KeyCodes of BIOS readings and their translation to FunctionCodes.
#include "editor/keyboard/keyboard.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

// Checks the two steps from a key press to a command: key_code_of_reading turns a character, scan
// code and shift state into one KeyCode, and translate_key turns that into a FunctionCode.
// translate_key also depends on shared state: the function table for extended keys, and the
// two-key table while two_key_pending is set. TwoCharKey sets that pending state, so it has to run
// before the second key is translated.
class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

TEST_F(Keyboard, ReadingsGiveTheirKeyCodes) {
    constexpr uint8_t SHIFT = LEFT_SHIFT, CTRL = CTRL_DOWN, ALT = ALT_DOWN, NUM = NUM_LOCK;
    struct Case {
        uint8_t character, scan, shift;
        // Below 256 the KeyCode is the character itself, as 97 for a; extended keys start at 256.
        // Neither character nor scan is enough alone: character 0Dh gives 262 with scan 1Ch, 285
        // with scan E0h, and 443 with scan 32h and Ctrl.
        int16_t key;
        const char* what;
    } cases[] = {
        {0x0D, 0xE0, 0, 285, "Grey Enter"},
        {0x0D, 0xE0, SHIFT, 298, "Shift+Grey Enter"},
        {0x0A, 0xE0, CTRL, 299, "Ctrl+Grey Enter"},
        {0x0D, 0x1C, 0, 262, "Enter"},
        {0x0D, 0x1C, SHIFT, 263, "Shift+Enter"},
        {0x0A, 0x1C, CTRL, 264, "Ctrl+Enter"},
        {0x0D, 0x32, CTRL, 443, "Ctrl+M, although it gives character 13 too"},
        {0x7F, 0x0E, CTRL, 267, "Ctrl+Backspace"},
        {0x7F, 0x0E, CTRL | SHIFT, 266, "Shift+Ctrl+Backspace"},
        {0x08, 0x0E, 0, 265, "Backspace"},
        {0x1B, 0x01, 0, 258, "Esc"},
        {0x1B, 0x01, SHIFT, 259, "Shift+Esc"},
        {0x00, 0x01, ALT, 257, "Alt+Esc"},
        {0x09, 0x0F, 0, 268, "Tab"},
        {0x00, 0x0F, SHIFT, 271, "Shift+Tab"},
        {0x2D, 0x4A, 0, 423, "grey minus with Num Lock off"},
        {0x2D, 0x4A, NUM, 45, "grey minus with Num Lock on"},
        {0x2B, 0x4E, 0, 424, "grey plus with Num Lock off"},
        {0x00, 0x10, ALT | SHIFT, 474, "Shift+Alt+Q"},
        {0x00, 0x78, ALT | SHIFT, 462, "Shift+Alt+1"},
        {0x00, 0x73, CTRL | SHIFT, 426, "Shift+Ctrl+Left"},
        {0xE0, 0x48, 0, 328, "grey Up"},
        {0x00, 0x03, CTRL, 430, "Ctrl+2"},
        {0x01, 0x1E, CTRL, 431, "Ctrl+A"},
        {0x05, 0x00, 0, 5, "a control character typed on the keypad"},
        {0x00, 0x00, 0, 256, "the Ctrl+Break reading"},
        {0xFF, 0xFF, 0, 269, "a reading of FFFFh"},
        {0x61, 0x1E, 0, 97, "a"},
        {0x00, 0x85, 0, 389, "F11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_code_of_reading({c.character, c.scan, c.shift}), c.key) << c.what;
}

TEST_F(Keyboard, OnlyExtendedKeysAreLookedUp) {
    EXPECT_EQ(translate_key(97), TYPE_CHARACTER);
    EXPECT_EQ(translate_key(KEY_BREAK), TYPE_CHARACTER); // inserts nothing
    EXPECT_EQ(translate_key(315), 1);                    // f1 Help
    // The table is indexed by KeyCode minus 256, so 315 uses slot 59.
    key_table.function[315 - 256] = 0;
    EXPECT_EQ(translate_key(315), 0); // unbound: no command
}

TEST_F(Keyboard, TwoKeySequencesUseTheFirstMatchingEntry) {
    EditorStatus& es = editor_status;
    two_key_table.entry[3] = {0, 'x', 5};   // first_key 0: an empty entry
    two_key_table.entry[5] = {300, 'x', 7}; // the first real match
    two_key_table.entry[9] = {300, 'x', 8};
    // Set once for all three lookups: translate_key leaves the flag alone, otherwise 'y' would be
    // taken as a plain character.
    es.two_key_pending = 1;
    es.two_key_first = 300;
    EXPECT_EQ(translate_key('x'), 7);
    EXPECT_EQ(translate_key('y'), -1); // not in the table: nothing runs
    // Entry 3 now equals the pair (0, 'x'), yet its command 5 must not come back: a first_key of 0
    // never matches.
    es.two_key_first = 0;
    EXPECT_EQ(translate_key('x'), -1);
}

TEST_F(Keyboard, TwoCharKeyArmsTheSecondKey) {
    EditorStatus& es = editor_status;
    // The first key is taken from es.key and not from the argument, which is null here.
    es.key = 301;
    EXPECT_EQ(TwoCharKey(nullptr), 0);
    EXPECT_EQ(es.two_key_pending, 1);
    EXPECT_EQ(es.two_key_first, 301);
    EXPECT_EQ(screen_row(display_info.mode_line_row).substr(67, 10), "Next Key..");
}
