// Fitting the windows to a screen that changed size.
#include "editor/display/screen_setup.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/screen/window_invariants.hpp"
#include "editor/screen/windows.hpp"
#include "editor/shell/screen_resize.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "editor/windows/window_close.hpp"
#include "editor/windows/window_cycle.hpp"
#include "editor/windows/window_retile.hpp"
#include "editor/windows/window_size.hpp"
#include "editor/windows/window_split.hpp"
#include "editor/windows/window_zoom.hpp"
#include "platform/screen.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Checks that windows keep a valid layout when the screen changes size. The tests set a screen
// size, open files and split windows, put the cursor at known places, then call resize_screen and
// compare window areas, cursor positions and the first line shown. A screen sized by hand needs
// set_display_geometry before the first window is opened. The window list, modes and screen are
// global, so SetUp and TearDown put them back between tests. The last test mixes random window
// commands with resizes and checks the invariants after each step.
struct Area {
    int top, bottom, start, end;
    bool operator==(const Area&) const = default;
};

// Lets gtest print an Area in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "rows " << a.top << ".." << a.bottom << " cols " << a.start << ".." << a.end;
}

Area area_of(const WindowInfo* w) {
    return {w->top_row, w->bottom_row, w->start_col, w->end_col};
}

// Line i ends in i % 90 letters, so neighbouring lines differ in length and a wrong line or offset
// shows up. The file has to exist before open_window, which leaves the new window current.
WindowInfo* open_numbered_file(int lines, const char* name = "t.txt") {
    std::vector<std::string> text;
    for (int i = 1; i <= lines; ++i)
        text.push_back("line " + std::to_string(i) + " " + std::string(i % 90, 'x'));
    make_file(text, name);
    EXPECT_EQ(open_window(), 0);
    return editor_status.current_window;
}

// The cursor on line n, distance rows below the first text row, at line column col.
void place(WindowInfo* w, int32_t n, int distance, int col) {
    w->current_line = line_at(w->file, n);
    w->line_number = n;
    w->line_offset = 0;
    // line_offset is the sum of the lengths of the lines before the current one, so it is added up
    // from the start of the file. The walk also works for line_count + 1, the sentinel.
    for (LineNode* node = w->file->first_line; node != w->current_line; node = node->next())
        w->line_offset += node->length();
    place_cursor_row(w, distance);
    // The screen column is worked out from the present first_col, so the window scrolls sideways
    // only when col lies outside what it shows.
    set_column(w, col, w->start_col + col - w->first_col);
}

int32_t first_shown_line(const WindowInfo* w) {
    return w->line_number - (w->cursor_row - first_text_row(w));
}

// Wraps the checker so that its message appears in the output of a failed EXPECT or ASSERT.
testing::AssertionResult invariants_hold() {
    std::string problem;
    if (check_window_invariants(problem))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << problem;
}

class Retile : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.Ruler = 1;
        use_test_keys("");
    }
    // Tests leave the screen at whatever size they last chose; a new Screen keeps that from
    // reaching the next test.
    void TearDown() override { video_memory() = Screen{}; }
};
} // namespace

TEST_F(Retile, TheFirstWindowTakesTheWholeTextAreaAtAnySize) {
    for (auto [columns, rows] : {std::pair{80, 24}, {132, 43}, {200, 50}, {40, 12}}) {
        reset_editor_state();
        video_memory().resize(rows, columns);
        // The order matters: the screen is resized, the geometry is taken from it, and only then
        // is a window opened. For 80 by 24 the area is rows 1 to 22 and columns 0 to 79, leaving
        // the first and last rows outside.
        set_display_geometry();
        WindowInfo* w = open_numbered_file(10);
        EXPECT_EQ(area_of(w), (Area{1, rows - 2, 0, columns - 1})) << columns << "x" << rows;
        EXPECT_FALSE(w->vertical);
        EXPECT_TRUE(invariants_hold());
    }
}

TEST_F(Retile, SplitWindowsKeepTheirSharesAndComeBackTheSame) {
    video_memory().resize(50, 200);
    set_display_geometry();
    WindowInfo* upper = open_numbered_file(300);
    place(upper, 30, 20, 0);
    ASSERT_EQ(SplitHorizontal(upper), 0); // the lower header on row 23 of the 48 text rows
    WindowInfo* lower = editor_status.current_window;
    place(lower, 120, 10, 150);
    const Area upper_area = area_of(upper), lower_area = area_of(lower);
    const int32_t upper_first = first_shown_line(upper), lower_first = first_shown_line(lower);
    const int16_t lower_first_col = lower->first_col;

    resize_screen(24, 80);
    EXPECT_TRUE(invariants_hold());
    EXPECT_TRUE(upper->visible && lower->visible);
    // One header row lies between the two windows. With the lower header on row 11, the upper
    // window ends on row 10 and the lower one starts on row 12.
    EXPECT_EQ(upper->bottom_row + 2, lower->top_row);
    // 23 rows of 48 above the lower header: 23 x 23 / 48 rounds to 11 of the 23 text rows.
    EXPECT_EQ(lower->top_row - 1, 11);
    EXPECT_EQ(lower->bottom_row, 22);
    EXPECT_EQ(lower->end_col, 79);
    EXPECT_EQ(upper->line_number, 30);
    EXPECT_EQ(lower->line_number, 120);
    EXPECT_EQ(lower->line_col, 150);
    EXPECT_EQ(lower->cursor_col, lower->line_col - lower->first_col);

    resize_screen(50, 200);
    EXPECT_TRUE(invariants_hold());
    EXPECT_EQ(area_of(upper), upper_area);
    EXPECT_EQ(area_of(lower), lower_area);
    EXPECT_EQ(first_shown_line(upper), upper_first) << "the same text shows again";
    EXPECT_EQ(first_shown_line(lower), lower_first);
    // With 80 columns, showing line column 150 takes a first_col of at least 150 - 79 = 71.
    // Growing back must undo such a scroll as well as restore the areas.
    EXPECT_EQ(lower->first_col, lower_first_col);
}

TEST_F(Retile, ThreeWindowsSideBySideShrinkToFortyColumns) {
    WindowInfo* w = open_numbered_file(50);
    place(w, 1, 0, 26);
    ASSERT_EQ(SplitVertical(w), 0);
    WindowInfo* middle = editor_status.current_window;
    // Since line_col less the cursor's distance from the left edge is first_col, this asks for
    // first_col + 26: the cursor lands 26 columns into the middle window without scrolling, ready
    // for the next split.
    place(middle, 1, 0, middle->line_col + 26 - (middle->cursor_col - middle->start_col));
    ASSERT_EQ(SplitVertical(middle), 0);
    WindowInfo* right = editor_status.current_window;
    resize_screen(12, 40);
    EXPECT_TRUE(invariants_hold());
    for (WindowInfo* v : {w, middle, right}) {
        EXPECT_TRUE(v->visible);
        // Forty columns are shared by three windows, and none may fall below MIN_RETILED_WIDTH or
        // be hidden to make room.
        EXPECT_GE(v->end_col - v->start_col + 1, MIN_RETILED_WIDTH) << area_of(v);
        EXPECT_EQ(v->top_row, 1);
        EXPECT_EQ(v->bottom_row, 10);
    }
    EXPECT_EQ(right->end_col, 39);
}

TEST_F(Retile, WindowsThatCannotKeepATextRowAreHiddenButNeverTheCurrentOne) {
    WindowInfo* w = open_numbered_file(50);
    mode_settings.Ruler = 0;
    // Seven windows of three rows each, the current one in the middle.
    for (int i = 0; i < 6; ++i) {
        WindowInfo* c = editor_status.current_window;
        place(c, 1, 0, 0);
        ASSERT_EQ(SplitHorizontal(c), 0) << i;
    }
    NextWindow(editor_status.current_window);
    NextWindow(editor_status.current_window);
    NextWindow(editor_status.current_window);
    WindowInfo* current = editor_status.current_window;
    resize_screen(12, 60); // 11 text rows: five windows of two rows at the most
    EXPECT_TRUE(invariants_hold());
    EXPECT_TRUE(current->visible);
    EXPECT_EQ(editor_status.current_window, current);
    int visible = 0;
    for (WindowInfo* v = editor_status.window_list; v != nullptr; v = v->next) {
        visible += v->visible;
        if (!v->visible) {
            EXPECT_EQ(area_of(v), (Area{1, 10, 0, 59})) << "hidden windows take the whole area";
        }
    }
    // Hidden windows stay in the list and in window_count; just their visible flag changes.
    EXPECT_EQ(editor_status.window_count, 7);
    EXPECT_LE(visible, 5);
    EXPECT_GE(visible, 4);
    (void)w;
}

TEST_F(Retile, ACursorBelowTheNewBottomStaysOnItsLine) {
    video_memory().resize(60, 100);
    set_display_geometry();
    WindowInfo* w = open_numbered_file(200);
    place(w, 80, 50, 95);
    resize_screen(12, 40);
    EXPECT_TRUE(invariants_hold());
    EXPECT_EQ(w->line_number, 80);
    EXPECT_EQ(w->line_col, 95);
    EXPECT_LE(w->cursor_row, w->bottom_row);
    EXPECT_LE(w->cursor_col, w->end_col);
}

TEST_F(Retile, RandomCommandsAndResizesKeepTheInvariants) {
    // The fixed seed repeats the same run in the same build, so the step and op in a failure
    // message lead back to the failing command.
    std::mt19937 random(2025);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int files = 0;
    open_numbered_file(120, "0");
    for (int step = 0; step < 3000; ++step) {
        EditorStatus& es = editor_status;
        // Once the editor has stopped, the test starts again with a new state and a random ruler
        // setting. The current window is fetched after this, since a reset makes older window
        // pointers useless.
        if (es.stop == 1) {
            reset_editor_state();
            mode_settings.Ruler = static_cast<int16_t>(pick(2));
            open_numbered_file(120, "0");
        }
        WindowInfo* w = es.current_window;
        // Ops 0 and 1 both move the cursor, and 10 and 11 both resize, so these come up twice as
        // often as the other commands.
        int op = pick(12);
        if (op <= 1) {
            // n runs from 1 to line_count + 1, so the cursor can also land on the sentinel at the
            // end of the file.
            int32_t n = 1 + pick(w->file->line_count + 1);
            place(w, n, pick(w->bottom_row - first_text_row(w) + 1), pick(200));
        } else if (op == 2) {
            // The results of the commands are not checked here: whatever they return, the layout
            // they leave must satisfy the invariants.
            SplitHorizontal(w);
        } else if (op == 3) {
            SplitVertical(w);
        } else if (op == 4) {
            // The keys are queued before SizeWindow, which reads them; both scripts finish with
            // enter.
            use_test_keys(pick(2) ? "up up enter" : "down enter");
            SizeWindow(w);
        } else if (op == 5) {
            ZoomWindow(w);
        } else if (op == 6) {
            NextWindow(w);
        } else if (op == 7) {
            NextHiddenWindow(w);
        } else if (op == 8) {
            close_window(w);
        } else if (op == 9) {
            open_numbered_file(30, std::to_string(++files).c_str());
        } else {
            // About one size in four falls within two of the minimum, where windows are most
            // likely to run out of room. Rows and columns are drawn separately, so one can be tiny
            // while the other is large.
            int rows = pick(4) == 0 ? Screen::MIN_ROWS + pick(3) : Screen::MIN_ROWS + pick(90);
            int columns =
                pick(4) == 0 ? Screen::MIN_COLUMNS + pick(3) : Screen::MIN_COLUMNS + pick(260);
            resize_screen(rows, columns);
            ASSERT_EQ(display_info.last_row, rows - 2);
            ASSERT_EQ(display_info.screen_columns, columns);
        }
        ASSERT_TRUE(invariants_hold()) << "step " << step << ", op " << op;
    }
}
