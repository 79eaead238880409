// The help screen and its return, the sign-on box, and RedrawScreen.
#include "editor/display/video.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Reads a Screen passed to it, because the help image survives only in the console's saved copy
// once Help has returned and video memory is repainted.
std::string row_of(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells[row])
        text += static_cast<char>(cell.character);
    return text;
}
} // namespace

class HelpScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
    }
};

TEST_F(HelpScreen, ShowsTheImageUntilAKeyThenRepaintsEverything) {
    FileInfo* file = make_file({"first line", "second"});
    WindowInfo* top = make_window(file, 0, 10);
    WindowInfo* bottom = make_window(file, 11, 22);
    top->ruler = 1;
    // The ruler takes row 1 and moves the first text row to 2, so the cursor row has to move with
    // it.
    top->cursor_row = 2;
    editor_status.current_window = top;
    for (const char* keys : {"f3", "esc", "\"x\"", "c+f5"}) {
        ASSERT_TRUE(use_test_keys(keys));
        EXPECT_EQ(Help(top), 0);
        EXPECT_EQ(test_keys_read(), 1) << keys; // one key, consumed
        // The screen as it stood when Help asked for its key, before the repaint replaced the
        // image.
        const Screen& shown = screen_before_key(0);
        for (int row = 0; row <= display_info.mode_line_row; ++row) {
            // Takes exactly 80 characters by count, so the row needs no terminator.
            EXPECT_EQ(row_of(shown, row), std::string(configuration.help[row], 80)) << row;
            EXPECT_EQ(shown.cells[row][0].attribute, distinct(ColorEntry::HelpScreen));
        }
        EXPECT_EQ(shown.cursor_row, -1); // hidden
        // Afterwards: headers, ruler, text and the status line are back.
        EXPECT_EQ(screen_text(0, 1, 2), "1a");
        // Help was given only top, so this header shows that the repaint reaches the other window
        // as well.
        EXPECT_EQ(screen_text(11, 1, 2), "1b");
        EXPECT_EQ(attribute_at(1, 0), distinct(ColorEntry::RulerPointer));
        EXPECT_EQ(attribute_at(1, 1), distinct(ColorEntry::Ruler));
        EXPECT_EQ(screen_text(2, 0, 9), "first line");
        EXPECT_EQ(screen_text(12, 0, 9), "first line");
        EXPECT_EQ(screen_text(display_info.mode_line_row, 1, 2), "F=");
        EXPECT_EQ(file_lines(file)[0], "first line"); // the key ran no command
    }
    (void)bottom;
}

TEST_F(HelpScreen, SignOnBoxAtItsPlace) {
    show_sign_on();
    for (int i = 0; i < SIGN_ON_LINES; ++i) {
        std::string line = configuration.sign_on[i];
        // The box starts at row 2, column 11. The end column is inclusive, hence 10 plus the
        // length: a line of 5 characters is read from columns 11 to 15.
        EXPECT_EQ(screen_text(2 + i, 11, 10 + static_cast<int>(line.size())), line) << i;
        EXPECT_EQ(attribute_at(2 + i, 11), distinct(ColorEntry::Text));
    }
    EXPECT_EQ(screen_text(2, 0, 10), std::string(11, ' '));
    EXPECT_EQ(video_memory().cursor_row, -1);
}

TEST_F(HelpScreen, RedrawScreenPaintsEveryVisibleWindowAndTheStatusLine) {
    FileInfo* a = make_file({"alpha"}, "a.txt");
    FileInfo* b = make_file({"beta"}, "b.txt");
    WindowInfo* left = make_window(a, 0, 22, 0, 38);
    WindowInfo* right = make_window(b, 0, 22, 40, 79);
    // Covers the same rows as the other two at full width, so painting it by mistake would
    // overwrite the divider and the text on the right.
    WindowInfo* hidden = make_window(a, 0, 22);
    hidden->visible = 0;
    // Fills the rows first, so that cells which RedrawScreen fails to paint or clear still show
    // the old text.
    for (int row = 0; row < Screen::CLASSIC_ROWS; ++row)
        put_string("garbage garbage garbage garbage garbage garbage garbage garbage garbage", row,
                   0, 0x5A);
    a->display_state = REPAINT_ALL;
    EXPECT_EQ(RedrawScreen(right), 0);
    EXPECT_EQ(screen_text(1, 0, 4), "alpha");
    EXPECT_EQ(screen_text(1, 40, 43), "beta");
    EXPECT_EQ(screen_text(0, 5, 9), "a.txt");
    // Column 39 lies between left, which ends at 38, and right, which starts at 40; it holds the
    // divider that belongs to left.
    EXPECT_EQ(video_memory().cells[5][39].character, 0xBA);
    // Row 23 is below every window, so only the clearing of the screen can have removed the
    // garbage here and restored attribute 07h.
    EXPECT_EQ(screen_text(23, 0, 0), " ");
    EXPECT_EQ(attribute_at(23, 0), 0x07);
    EXPECT_EQ(screen_text(display_info.mode_line_row, 1, 7), "F=2  W=");
    EXPECT_EQ(b->display_state, REPAINT_NONE);
    (void)left;
}
