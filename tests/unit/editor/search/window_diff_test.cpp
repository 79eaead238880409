// The window diff: window names, the ignore options, the search case, tabs, the ends.
#include "common/function_codes.hpp"
#include "editor/search/window_diff.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Drives the window diff as a user would: scripted keys answer the questions of DEFINE_DIFF,
// run_command returns 0 for a difference and -1 otherwise, and the tests then read the cursors of
// both windows. The definition lives in the global diff_definition, which REPEAT_DIFF reuses, so
// state must be reset before windows are made and keys queued before a command that asks. The
// fixture's two files differ at their first character, which lets the later tests expect a
// difference at once.
class WindowDiff : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        first = make_window(make_file({"one"}, "a.txt"), 0, 11);
        second = make_window(make_file({"two"}, "b.txt"), 12, 23);
    }
    WindowInfo* first = nullptr;
    WindowInfo* second = nullptr;
};
} // namespace

// A name is a window number followed directly by the file letter, in either case. Leading zeros
// and text after the letter are accepted, but a blank before or between them is not. The
// twenty-digit number is beyond 64 bits and must name no window instead of wrapping round to a
// real one.
TEST_F(WindowDiff, WindowNames) {
    struct Case {
        const char* text;
        int want; // 1 first, 2 second, 0 none
    } cases[] = {
        {"1a", 1},  {"1A", 1}, {"2a", 2}, {"2a and more", 2},
        {"01a", 1}, {"a1", 0}, {"1", 0},  {" 1a", 0},
        {"1 a", 0}, {"3a", 0}, {"1b", 0}, {"99999999999999999999a", 0},
    };
    for (const Case& c : cases) {
        WindowInfo* want = c.want == 1 ? first : c.want == 2 ? second : nullptr;
        EXPECT_EQ(window_named(c.text), want) << c.text;
    }
    // A well-formed name still finds nothing while its window is hidden.
    second->visible = 0;
    EXPECT_EQ(window_named("2a"), nullptr);
}

TEST(WindowDiffCompare, OptionsAndEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> a;
        std::vector<std::string> b;
        // In order: leading spaces, all space, blank lines, line ends.
        const char* answers; // the four options, y or n
        int16_t search_case;
        bool inflate;
        // With -1 the positions below are not compared, so their zeros are only fillers.
        int16_t want; // 0 a difference, -1 none up to an end
        int32_t line_a, col_a, line_b, col_b;
    } cases[] = {
        {"identical", {"abc", "def"}, {"abc", "def"}, "nnnn", IGNORE, false, -1, 0, 0, 0, 0},
        {"first difference", {"abc", "dxf"}, {"abc", "def"}, "nnnn", IGNORE, false, 0, 2, 1, 2, 1},
        {"prefix is a difference", {"abc"}, {"abcdef"}, "nnnn", IGNORE, false, 0, 1, 3, 1, 3},
        {"leading spaces", {"  x = 1", "y"}, {"x = 1", "z"}, "ynnn", IGNORE, false, 0, 2, 0, 2, 0},
        {"leading spaces kept", {"  x"}, {"x"}, "nnnn", IGNORE, false, 0, 1, 0, 1, 0},
        {"all space", {"ab cd", "q"}, {"abcd", "r"}, "nynn", IGNORE, false, 0, 2, 0, 2, 0},
        {"trailing blanks", {"abc   ", "q"}, {"abc", "r"}, "nynn", IGNORE, false, 0, 2, 0, 2, 0},
        {"blank lines", {"a", "", "b", "c"}, {"a", "b", "d"}, "nnyn", IGNORE, false, 0, 4, 0, 3, 0},
        {"end of line",
         {"one two", "three x"},
         {"one", "two three", "y"},
         "nyny",
         IGNORE,
         false,
         0,
         2,
         6,
         3,
         0},
        {"letter case ignored", {"Hello"}, {"hello"}, "nnnn", IGNORE, false, -1, 0, 0, 0, 0},
        {"letter case matched", {"Hello"}, {"hello"}, "nnnn", MATCH, false, 0, 1, 0, 1, 0},
        {"tab as its spaces",
         {"\tx", "q"},
         {"        x", "r"},
         "nnnn",
         IGNORE,
         true,
         0,
         2,
         0,
         2,
         0},
        {"tabs to the end", {"a\tb"}, {"a\tb"}, "nnnn", IGNORE, true, -1, 0, 0, 0, 0},
        {"longer second file", {"a"}, {"a", "b", "c"}, "nnnn", IGNORE, false, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_editor_state();
        // Set after the reset, so that it cannot undo them.
        mode_settings.InitialCaseMode = c.search_case;
        mode_settings.InflateTabs = c.inflate ? 1 : 0;
        WindowInfo* a = make_window(make_file(c.a, "a.txt"), 0, 11);
        WindowInfo* b = make_window(make_file(c.b, "b.txt"), 12, 23);
        // The four answers are single keys without enter. The last enter serves the cases that
        // find no difference; SelfDiffAndRepeat finds one without it.
        use_test_keys(std::string("\"1a\" enter \"2a\" enter \"") + c.answers + "b\" enter");
        // Run from the second window: the typed names choose the sides, not the window the command
        // starts in.
        EXPECT_EQ(run_command(b, DEFINE_DIFF), c.want);
        // The definition counts as made even when the files turn out equal.
        EXPECT_EQ(diff_definition.defined, 1);
        if (c.want != 0)
            continue;
        EXPECT_EQ(a->line_number, c.line_a);
        EXPECT_EQ(a->line_col, c.col_a);
        EXPECT_EQ(b->line_number, c.line_b);
        EXPECT_EQ(b->line_col, c.col_b);
        EXPECT_TRUE(window_on_line(a, c.line_a));
        EXPECT_TRUE(window_on_line(b, c.line_b));
    }
}

TEST_F(WindowDiff, SelfDiffAndRepeat) {
    // A window compared with itself is allowed and runs to the end without a difference.
    use_test_keys("\"1a\" enter \"1a\" enter \"nnnnb\" enter");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), -1);
    // After a difference RepeatDiff finds it again at once until a cursor moves.
    use_test_keys("\"1a\" enter \"2a\" enter \"nnnnb\"");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), 0);
    // No keys are queued for this call: the stored definition answers everything.
    EXPECT_EQ(run_command(first, REPEAT_DIFF), 0);
    EXPECT_EQ(first->line_col, 0);
}

TEST_F(WindowDiff, CancelledDefinitionKeepsThePreviousOne) {
    use_test_keys("\"1a\" enter \"2a\" enter \"ynnnc\"");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), 0);
    // Swaps the windows and turns the first option off, then leaves at the second question.
    // Storing answers as they are typed would leave second and 0 in the definition checked below.
    use_test_keys("\"2a\" enter \"1a\" enter \"n\" esc");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), -1);
    EXPECT_EQ(diff_definition.first_window, first);
    EXPECT_EQ(diff_definition.ignore_leading_spaces, 1);
    use_test_keys("\"1a\" enter \"2a\" enter \"nnnn\" esc");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), 0); // Esc at the last question
}

TEST_F(WindowDiff, RepeatNeedsBothWindowsShown) {
    // Nothing is defined yet, so the repeat fails.
    use_test_keys("enter");
    EXPECT_EQ(run_command(first, REPEAT_DIFF), -1);
    use_test_keys("\"1a\" enter \"2a\" enter \"nnnnb\"");
    EXPECT_EQ(run_command(first, DEFINE_DIFF), 0);
    second->visible = 0;
    use_test_keys("enter");
    EXPECT_EQ(run_command(first, REPEAT_DIFF), -1);
    // A hidden window stops the repeat but keeps the definition, so showing it again is enough for
    // the next call to succeed.
    EXPECT_EQ(diff_definition.defined, 1);
    second->visible = 1;
    EXPECT_EQ(run_command(first, REPEAT_DIFF), 0);
}
