// The drawing layer kwecfg's screens use: text, frames, attribute runs and saved areas.
#include "platform/screen.hpp"
#include "platform/video.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
// Draws through the video calls and reads the result back from video_memory(), characters by way
// of row_text and attributes straight from the cells. The screen and the stack of saved areas
// outlive a case, so the fixture clears the one and empties the other first. Texts take the row
// before the column, while boxes, attribute runs and saved areas take the column before the row.
std::string row_text(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c)
        text += static_cast<char>(video_memory().cells[row][c].character);
    return text;
}

struct VideoLayer : ::testing::Test {
    void SetUp() override {
        clear_screen();
        // restore_area() returns false once nothing is saved, which ends the loop. The case that
        // fills the stack leaves it full, and its count needs an empty start.
        while (restore_area()) {
        }
    }
};
} // namespace

TEST_F(VideoLayer, TextStopsAtTheLastColumnAndListsEndAtANullText) {
    put_text("abcdef", 3, Screen::CLASSIC_COLUMNS - 3, 0x1E);
    EXPECT_EQ(row_text(3, Screen::CLASSIC_COLUMNS - 3, 3), "abc");
    EXPECT_EQ(row_text(4, 0, 3), "   ") << "nothing wraps to the next row";
    EXPECT_EQ(video_memory().cells[3][Screen::CLASSIC_COLUMNS - 1].attribute, 0x1E);

    // Positions are relative to the list's origin: {2, 4} from row 10, column 20 lands at row 12,
    // column 24. The text after the null one would land at row 15, column 25.
    const TextItem list[] = {{0, 0, "one"}, {2, 4, "two"}, {0, 0, nullptr}, {5, 5, "never"}};
    put_text_list(10, 20, list, 0x07);
    EXPECT_EQ(row_text(10, 20, 3), "one");
    EXPECT_EQ(row_text(12, 24, 3), "two");
    EXPECT_EQ(row_text(15, 25, 5), "     ");
}

TEST_F(VideoLayer, BoxHasItsCornersAndAClearedInside) {
    for (int r = 0; r < Screen::CLASSIC_ROWS; ++r)
        put_text(std::string(Screen::CLASSIC_COLUMNS, 'x').c_str(), r, 0, 0x4F);
    draw_box(10, 5, 6, 4, 0x1F);
    const std::string expected[] = {"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xB3    \xB3",
                                    "\xC0\xC4\xC4\xC4\xC4\xD9"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(row_text(5 + r, 10, 6), expected[r]) << "box row " << r;
    EXPECT_EQ(video_memory().cells[5][10].attribute, 0x1F);
    EXPECT_EQ(video_memory().cells[6][12].attribute, 0x07) << "the inside is cleared to 07h";
    EXPECT_EQ(row_text(4, 10, 6), "xxxxxx") << "nothing outside the frame changes";
    EXPECT_EQ(row_text(5, 16, 1), "x");
}

TEST_F(VideoLayer, AttributeRunKeepsTheCharacters) {
    put_text("hello", 7, 0, 0x07);
    set_cell_attributes(1, 7, 3, 0x70);
    EXPECT_EQ(row_text(7, 0, 5), "hello");
    const uint8_t want[] = {0x07, 0x70, 0x70, 0x70, 0x07};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(video_memory().cells[7][c].attribute, want[c]) << "column " << c;
}

TEST_F(VideoLayer, SavedAreasComeBackInReverseOrderAndTheStackIsBounded) {
    put_text("base", 2, 0, 0x07);
    ASSERT_TRUE(save_area(0, 2, 4, 1));
    put_text("one!", 2, 0, 0x07);
    ASSERT_TRUE(save_area(0, 2, 4, 1));
    put_text("two!", 2, 0, 0x07);
    ASSERT_TRUE(restore_area());
    EXPECT_EQ(row_text(2, 0, 4), "one!");
    ASSERT_TRUE(restore_area());
    EXPECT_EQ(row_text(2, 0, 4), "base");
    EXPECT_FALSE(restore_area()) << "an empty stack restores nothing";

    // A rectangle reaching past the screen keeps the part on it.
    put_text("edge", Screen::CLASSIC_ROWS - 1, Screen::CLASSIC_COLUMNS - 4, 0x07);
    // Of the 10 by 10 cells asked for, 4 cells of the last row are on the screen.
    ASSERT_TRUE(save_area(Screen::CLASSIC_COLUMNS - 4, Screen::CLASSIC_ROWS - 1, 10, 10));
    clear_screen();
    ASSERT_TRUE(restore_area());
    EXPECT_EQ(row_text(Screen::CLASSIC_ROWS - 1, Screen::CLASSIC_COLUMNS - 4, 4), "edge");

    // Each save above has been restored, so exactly SAVED_AREA_DEPTH more must fit.
    for (int i = 0; i < SAVED_AREA_DEPTH; ++i)
        ASSERT_TRUE(save_area(0, 0, 1, 1));
    EXPECT_FALSE(save_area(0, 0, 1, 1)) << "a full stack refuses";
}
