// kwecfg's keyboard and console stand-ins: the plain key read, teletype output and line input.
#include "platform/plain_key.hpp"
#include "platform/screen.hpp"
#include "platform/teletype.hpp"
#include "platform/video.hpp"
#include "tests/support/test_console.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
// Drives key reading, teletype output and line input from scripted keys and checks them against
// the shared video memory. use_test_keys supplies what read_key and teletype_read_line then
// consume, and the echo is read back from a screen row with its trailing blanks cut. Output goes
// on from the cursor, so the fixture clears the screen and homes the cursor before each of its
// tests.
std::string row_text(int row) {
    std::string text;
    for (const Cell& cell : video_memory().cells[row])
        text += static_cast<char>(cell.character);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the text is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct Teletype : ::testing::Test {
    void SetUp() override {
        clear_screen();
        set_cursor(0, 0);
    }
};
} // namespace

TEST(PlainKey, CharactersScanCodesAndTheGreyBlock) {
    ASSERT_TRUE(use_test_keys("\"a\" f1 up greyenter c+left \"\xE0\" a+x"));
    const int expected[] = {
        'a',
        256 + 0x3B, // f1: character 0
        256 + 0x48, // the grey block's up arrow: E0h with its scan code counts as 0
        13,         // keypad Enter types a character
        256 + 0x73,
        0xE0, // the character E0h itself (scan 0) stays a character
        256 + 0x2D,
    };
    for (int want : expected)
        EXPECT_EQ(read_key(), want);
}

TEST_F(Teletype, WrapsScrollsAndMovesOnlyForCRLFAndBS) {
    // The column comes first: two cells are left on row 3.
    set_cursor(Screen::CLASSIC_COLUMNS - 2, 3);
    teletype_print("abcd");
    EXPECT_EQ(row_text(3).substr(Screen::CLASSIC_COLUMNS - 2), "ab");
    EXPECT_EQ(row_text(4), "cd") << "output wraps to the next row";

    // Row 4 holds "cd": X makes it "Xd", Y after the backspace "Yd", and ^A replaces the d,
    // leaving the cursor in column 2.
    teletype_print("\rX\bY\a\x01\n");
    EXPECT_EQ(row_text(4), "Y\x01") << "CR to column 0, BS one back, BEL dropped, ^A a glyph";
    EXPECT_EQ(video_memory().cursor_row, 5);
    EXPECT_EQ(video_memory().cursor_col, 2) << "LF goes down without going back";

    set_cursor(0, Screen::CLASSIC_ROWS - 1);
    put_text("last", Screen::CLASSIC_ROWS - 1, 0, 0x1F);
    teletype_print("!\r\nnew");
    EXPECT_EQ(row_text(Screen::CLASSIC_ROWS - 2), "!ast") << "the screen scrolled up one row";
    EXPECT_EQ(row_text(Screen::CLASSIC_ROWS - 1), "new");
    // Column 5 lies past "new", so this is a blank the scroll brought in.
    EXPECT_EQ(video_memory().cells[Screen::CLASSIC_ROWS - 1][5].attribute, 0x07)
        << "a blank new row";
    EXPECT_EQ(row_text(3), "Y\x01") << "every row moved up";
}

TEST_F(Teletype, LineInputEchoesErasesAndIsBounded) {
    const struct {
        const char* keys;
        std::size_t room;
        const char* answer;
        const char* echo;
    } cases[] = {
        {"\"abc\" enter", 10, "abc", "abc"},
        {"\"abc\" backspace \"d\" enter", 10, "abd", "abd"},
        {"\"abc\" esc \"xy\" enter", 10, "xy", "xy"},
        {"backspace esc enter", 10, "", ""},
        {"\"abcdef\" enter", 4, "abc", "abc"}, // keys past the room are refused
        {"\"a\" f1 up \"b\" enter", 10, "ab", "ab"},
    };
    for (const auto& c : cases) {
        clear_screen();
        set_cursor(0, 0);
        ASSERT_TRUE(use_test_keys(c.keys));
        char answer[16] = "garbage";
        // The room includes the terminating zero: with 4, "abcdef" leaves "abc" and a length of 3.
        // The old "garbage" shows that an empty answer is terminated too.
        std::size_t length = teletype_read_line(answer, c.room);
        EXPECT_STREQ(answer, c.answer) << c.keys;
        EXPECT_EQ(length, std::string(c.answer).size()) << c.keys;
        EXPECT_EQ(row_text(0), c.echo) << c.keys;
    }
}
