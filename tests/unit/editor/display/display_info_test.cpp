// The screen part of start-up: geometry, the colour set, cursor shapes and the border.
#include "editor/display/screen_setup.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "platform/screen.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

// Runs the display start-up on a simulated colour or monochrome console and checks the state it
// leaves behind. Each case resets the editor, picks the console and cursor style, and only then
// initialises, since the adapter, colours and cursor shapes are worked out from those settings.
class DisplaySetUp : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

TEST_F(DisplaySetUp, ColourAndMonochromeDisplays) {
    struct Case {
        bool colour;
        int16_t cursor_style;
        int16_t adapter;
        // Cursor style 1 swaps the two shapes that style 0 gives to insert and overwrite.
        int16_t insert, overwrite;
        uint8_t border;
    } cases[] = {
        {true, 0, VGA, 0x0B0C, 0x070B, 0x00},
        {true, 1, VGA, 0x070B, 0x0B0C, 0x00},
        {false, 0, MDA, 0x0B0C, 0x070B, 0x5A},
        {false, 1, MDA, 0x070B, 0x0B0C, 0x5A},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        use_test_keys("", c.colour);
        mode_settings.CursorStyle = c.cursor_style;
        // A recognisable border set before start-up shows whether it was saved and whether it was
        // overwritten.
        video_memory().border = 0x5A;
        initialise_display();
        EXPECT_EQ(display_info.adapter, c.adapter);
        EXPECT_EQ(display_info.insert_cursor, c.insert);
        EXPECT_EQ(display_info.overwrite_cursor, c.overwrite);
        // The border: Overscan on a colour display, never touched on a monochrome one.
        EXPECT_EQ(video_memory().border, c.border) << c.colour;
        EXPECT_EQ(display_info.saved_border, 0x5A);
        int set = c.colour ? 1 : 0;
        for (int i = 0; i < COLOR_COUNT; ++i)
            EXPECT_EQ(display_info.colors[i], configuration.colors.sets[set][i]) << i;
        EXPECT_EQ(display_info.screen_columns, Screen::CLASSIC_COLUMNS);
        // The mode line takes the bottom row, so the text area ends one row above it.
        EXPECT_EQ(display_info.last_row, Screen::CLASSIC_ROWS - 2);
        EXPECT_EQ(display_info.mode_line_row, Screen::CLASSIC_ROWS - 1);
        EXPECT_EQ(display_info.max_line_length, 1040);
    }
}
