// The ruler: digits, dots and fives, margin marks and the cursor pointer.
#include "editor/screen/ruler.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

// Checks how build_ruler turns the margin settings and first_col into a window's ruler_line, and
// how the show and hide calls put that text on screen. The stored text does not follow later
// changes by itself, so tests change a setting or window field first and then call build_ruler or
// refresh_rulers. Screen checks build the line before they show it.
class Ruler : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
        mode_settings.LeftMargin = 0;
        mode_settings.ParagraphMargin = 0;
        mode_settings.RightMargin = 71;
        mode_settings.JustifyRightMargin = 0;
        window = make_window(make_file({"x"}), 0, 10);
        window->ruler = 1;
    }
    WindowInfo* window = nullptr;
    std::string cells(int first, int count) {
        return std::string(window->ruler_line + first, count);
    }
};

TEST_F(Ruler, DigitsDotsAndFives) {
    mode_settings.LeftMargin = 200; // margins out of view
    mode_settings.ParagraphMargin = 200;
    mode_settings.RightMargin = 200;
    build_ruler(window);
    EXPECT_EQ(cells(0, 12), "....\x04....1..");
    EXPECT_EQ(cells(19, 2), "2.");
    EXPECT_EQ(std::string(window->ruler_line).size(), 80u);
    window->first_col = 95;
    build_ruler(window);
    // Cell 4 is now column 99 counted from 0, the hundredth, so its number of tens is 10 and the
    // second digit takes the next cell.
    EXPECT_EQ(cells(0, 8), "....10..");
    window->first_col = 995;
    build_ruler(window);
    EXPECT_EQ(cells(4, 4), "100."); // a number of three digits takes three cells
}

TEST_F(Ruler, MarginMarksAndWhichWins) {
    build_ruler(window);
    EXPECT_EQ(window->ruler_line[0], '\xb4'); // the left margin wins over the paragraph's
    EXPECT_EQ(window->ruler_line[71], '<');
    mode_settings.JustifyRightMargin = 1;
    mode_settings.ParagraphMargin = 4;
    // Column 4 would otherwise hold the fives mark \x04; a margin mark replaces it.
    build_ruler(window);
    EXPECT_EQ(window->ruler_line[71], '\xc3');
    EXPECT_EQ(window->ruler_line[4], '\x14');
    mode_settings.RightMargin = 4; // the right margin wins over the paragraph's
    build_ruler(window);
    EXPECT_EQ(window->ruler_line[4], '\xc3');
    // Scrolled, the marks move with the columns.
    window->first_col = 3;
    // A mark's cell is its column less first_col: 4 - 3 = 1, while cell 0 shows plain column 3.
    build_ruler(window);
    EXPECT_EQ(window->ruler_line[1], '\xc3');
    EXPECT_EQ(window->ruler_line[0], '.');
}

TEST_F(Ruler, TooSmallAWindowHasNoRuler) {
    WindowInfo* small = make_window(make_file({"x"}), 12, 14);
    small->ruler = 1;
    build_ruler(small);
    EXPECT_EQ(small->ruler, 1);
    // With top and bottom on one row, build_ruler itself clears the window's ruler flag.
    small->bottom_row = small->top_row;
    build_ruler(small);
    EXPECT_EQ(small->ruler, 0);
}

TEST_F(Ruler, ShownInItsColoursWithThePointer) {
    build_ruler(window);
    window->cursor_col = 9;
    show_ruler(window);
    show_ruler_pointer(window);
    // The ruler sits on the row below top row 0. The pointer covers the 1 at column 9, which
    // hiding must bring back.
    EXPECT_EQ(screen_text(1, 0, 11), "\xb4...\x04....\x19..");
    EXPECT_EQ(attribute_at(1, 0), distinct(ColorEntry::Ruler));
    EXPECT_EQ(attribute_at(1, 9), distinct(ColorEntry::RulerPointer));
    hide_ruler_pointer(window);
    EXPECT_EQ(screen_text(1, 9, 9), "1");
    EXPECT_EQ(attribute_at(1, 9), distinct(ColorEntry::Ruler));
}

TEST_F(Ruler, VerticalWindowRulerStaysInsideIt) {
    WindowInfo* right = make_window(make_file({"x"}), 12, 20, 41, 79);
    right->ruler = 1;
    build_ruler(right);
    show_ruler(right);
    // Columns 41 to 79 inclusive make 39 cells, the first drawn at column 41.
    EXPECT_EQ(std::string(right->ruler_line).size(), 39u);
    EXPECT_EQ(screen_text(13, 40, 40), " ");
    EXPECT_EQ(screen_text(13, 41, 45), "\xb4...\x04");
}

TEST_F(Ruler, RefreshRebuildsEveryWindowWithARuler) {
    build_ruler(window);
    show_ruler(window);
    mode_settings.LeftMargin = 2;
    // No build or show call follows the new margin, so this one call must do both.
    refresh_rulers();
    EXPECT_EQ(screen_text(1, 1, 3), ".\xb4.");
    EXPECT_EQ(screen_text(1, 0, 0), "\x19"); // the pointer on the cursor column
}
