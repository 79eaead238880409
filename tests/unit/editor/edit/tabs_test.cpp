// Tab and BackTab with fixed and smart stops, SetTabs, and the block tab helpers.
#include "common/function_codes.hpp"
#include "editor/edit/tabs.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/tab_expand.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Lines = std::vector<std::string>;
}

// Checks the tab commands from the distance calculation up to the edited line. The smart distance
// functions are called directly on a line node, while TAB, BACK_TAB and SET_TABS run as commands
// on a window and are judged by text, cursor column and status. All of this depends on the global
// mode_settings, so the fixture gives them known values, and table loops call SetUp again before
// each case. A case then sets its own modes, builds the file, sets the encoding and only after
// that places the cursor.
class Tabs : public ::testing::Test {
protected:
    // Sets the modes after the general reset, so the cases start from tab stops at 8, insert mode
    // on and smart tabs off. Expected values such as column 16 from column 8 depend on these
    // sizes.
    void SetUp() override {
        reset_editor_state();
        mode_settings.LTabSize = 8;
        mode_settings.PTabSize = 8;
        mode_settings.InflateTabs = 0;
        mode_settings.InsertMode = 1;
        mode_settings.SmartTabMode = 0;
    }
};

// The guide is the nearest line above with text on it. Its word starts and its end serve as stops:
// "int  x;" has them at 0, 5 and 7, so column 1 goes forward 4 and back 1. Without a guide, or
// forward from beyond its end, the fixed stops apply: column 9 goes forward 7 to 16. Going back
// from there still uses the guide, 4 columns to 5.
TEST_F(Tabs, SmartDistancesFollowTheWordsOfTheGuideLine) {
    struct Case {
        const char* what;
        Lines above; // the lines above the cursor line
        int col;
        // Distances in columns and not target columns; 0 backward means that the cursor is already
        // at column 0.
        int forward;
        int backward;
        int16_t encoding = ENCODING_CP437; // in UTF-8 the guide's words are found by cells
    } cases[] = {
        {"no guide line", {}, 3, 5, 3},
        {"only blank lines above", {"", "   "}, 9, 7, 1},
        {"to the next word", {"int  x;"}, 0, 5, 0},
        {"over the last word to the end", {"int  x;"}, 5, 2, 5},
        {"inside a word", {"int  x;"}, 1, 4, 1},
        {"beyond the guide", {"int  x;"}, 9, 7, 4},
        {"past a blank line", {"int  x;", ""}, 0, 5, 0},
        {"a blank start", {"   abc def"}, 0, 3, 0},
        {"left of the guide's text", {"   abc def"}, 2, 1, 2},
        {"back over blanks to the start", {"    abc"}, 4, 3, 4},
        {"back to a word start", {"  ab cd"}, 5, 2, 3},
        {"over an accented word", {"\xC3\xA9  x;"}, 0, 3, 0, ENCODING_UTF8},
        {"back over blanks after it", {"\xC3\xA9  x;"}, 3, 2, 3, ENCODING_UTF8},
        {"from a wide character's middle", {"\xE4\xB8\xAD\xE6\x96\x87 ab"}, 1, 4, 1, ENCODING_UTF8},
        {"back over wide characters", {"\xE4\xB8\xAD\xE6\x96\x87 ab"}, 5, 2, 5, ENCODING_UTF8},
        {"after wide characters", {"\xE4\xB8\xAD\xE6\x96\x87 ab"}, 6, 1, 1, ENCODING_UTF8},
        {"beyond an accented guide", {"\xC3\xA9  x;"}, 9, 7, 6, ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SetUp();
        Lines lines = c.above;
        // The empty line added here is the cursor line. It lies below the guide, so the search
        // upwards starts with the last line of the case.
        lines.push_back("");
        FileInfo* file = make_file(lines);
        file->encoding = c.encoding;
        LineNode* line = line_at(file, static_cast<int32_t>(lines.size()));
        EXPECT_EQ(smart_tab_forward(line, c.col), c.forward) << c.what;
        EXPECT_EQ(smart_tab_backward(line, c.col), c.backward) << c.what;
    }
}

// In insert mode TAB puts blanks up to the next stop, and BACK_TAB deletes what lies between the
// previous stop and the cursor. In overwrite mode both just move the cursor. From column 9 of
// "abcdefghijk", BACK_TAB removes the i at column 8. With a wide character on columns 7 and 8,
// stop 8 falls inside it, so the cursor goes to 9 forward or 7 back.
TEST_F(Tabs, TabAndBackTabInBothModes) {
    struct Case {
        int16_t command;
        int16_t insert;
        int16_t smart;
        Lines lines; // the cursor is on the last line
        int col;
        const char* result;
        int new_col;
        // In UTF-8 the stops are cells, and the cursor stops on no wide character's second.
        int16_t encoding = ENCODING_CP437;
    } cases[] = {
        {TAB, 1, 0, {"abcdef"}, 3, "abc     def", 8},
        {TAB, 1, 0, {"abcdefghij"}, 8, "abcdefgh        ij", 16},
        {TAB, 1, 0, {"ab"}, 5, "ab      ", 8}, // blanks up to the cursor first
        {TAB, 0, 0, {"abcdef"}, 3, "abcdef", 8},
        {TAB, 1, 1, {"int  x;", "ab"}, 0, "     ab", 5},
        {TAB, 0, 1, {"int  x;", "ab"}, 5, "ab", 7},
        {BACK_TAB, 1, 0, {"abcdefghijk"}, 9, "abcdefghjk", 8},
        {BACK_TAB, 1, 0, {"abcdefghijk"}, 8, "ijk", 0}, // whatever stands there goes
        {BACK_TAB, 0, 0, {"abcdefghijk"}, 9, "abcdefghijk", 8},
        {BACK_TAB, 1, 0, {"ab"}, 10, "ab", 8}, // beyond the text only the cursor moves
        {BACK_TAB, 1, 1, {"int  x;", "     ab"}, 5, "ab", 0},
        {BACK_TAB, 1, 1, {"        x", "abcd"}, 3, "d", 0}, // left of the guide: fixed stops
        {BACK_TAB, 1, 0, {"abc"}, 0, "abc", 0},
        {TAB,
         1,
         0,
         {"\xC3\xA9\xC3\xA9\xC3\xA9x"},
         3,
         "\xC3\xA9\xC3\xA9\xC3\xA9     x",
         8,
         ENCODING_UTF8},
        {TAB, 1, 1, {"\xC3\xA9  x;", "\xC3\xA9"}, 1, "\xC3\xA9  ", 3, ENCODING_UTF8},
        {TAB, 0, 0, {"abcdef\xE4\xB8\xAD"}, 0, "abcdef\xE4\xB8\xAD", 8, ENCODING_UTF8},
        {TAB, 0, 0, {"abcdefg\xE4\xB8\xAD"}, 0, "abcdefg\xE4\xB8\xAD", 9, ENCODING_UTF8}, // its end
        {BACK_TAB, 1, 0, {"abcdefg\xE4\xB8\xAD!"}, 9, "abcdefg!", 7, ENCODING_UTF8},      // it goes
                                                                                          // whole
        {BACK_TAB, 0, 0, {"abcdefg\xE4\xB8\xAD!"}, 9, "abcdefg\xE4\xB8\xAD!", 7, ENCODING_UTF8},
        {BACK_TAB, 1, 0, {"\xC3\xA9"}, 10, "\xC3\xA9", 8, ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.InsertMode = c.insert;
        mode_settings.SmartTabMode = c.smart;
        FileInfo* file = make_file(c.lines);
        file->encoding = c.encoding;
        WindowInfo* w = make_window(file);
        const auto n = static_cast<int32_t>(c.lines.size());
        place_cursor(w, n, c.col);
        EXPECT_EQ(run_command(w, c.command), 0);
        EXPECT_EQ(file_lines(file)[n - 1], c.result) << c.command << " at " << c.col;
        EXPECT_EQ(w->line_col, c.new_col) << c.command << " at " << c.col;
        // The line column and the screen column are stored separately, so a command that changes
        // one must change the other with it.
        EXPECT_EQ(w->cursor_col - w->start_col + w->first_col, w->line_col);
        // The line is marked as changed exactly when its text differs from the start. Pure cursor
        // moves must leave the mark at 0.
        EXPECT_EQ(line_at(file, n)->dirty(), std::string(c.result) != c.lines.back() ? 1 : 0);
    }
}

// An insertion may bring a line to 1039 characters but not to 1040: 1031 + 8 is accepted, 1032 + 8
// is refused with text and cursor unchanged. Cursor moves are held at column 1039 and are not
// refused. BACK_TAB from 1039 goes to 1032, the multiple of 8 below it, and in insert mode removes
// those 7 characters.
TEST_F(Tabs, TabsAtTheLongestLine) {
    struct Case {
        int16_t command;
        int16_t insert;
        int length; // of a line of 'a's
        int col;
        int16_t status;
        int new_length;
        int new_col;
    } cases[] = {
        {TAB, 1, 1031, 0, 0, 1039, 8},
        {TAB, 1, 1032, 0, -1, 1032, 0},      // "line too long to add"
        {TAB, 1, 1035, 1035, 0, 1035, 1039}, // the stop at 1040 is past the last column
        {TAB, 0, 0, 1036, 0, 0, 1039},
        {TAB, 0, 0, 1039, 0, 0, 1039},
        {BACK_TAB, 1, 0, 1039, 0, 0, 1032},
        {BACK_TAB, 1, 1039, 1039, 0, 1032, 1032},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.InsertMode = c.insert;
        FileInfo* file = make_file({std::string(c.length, 'a')});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        EXPECT_EQ(run_command(w, c.command), c.status) << c.command << " at " << c.col;
        EXPECT_EQ(static_cast<int>(file_lines(file)[0].size()), c.new_length);
        EXPECT_EQ(w->line_col, c.new_col) << c.command << " at " << c.col;
    }
}

// The end-of-file line holds no text to edit. Both commands answer 0, add no line and leave the
// cursor at column 3.
TEST_F(Tabs, TabOnTheEndOfFileLineDoesNothing) {
    FileInfo* file = make_file({"a"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 2, 3);
    EXPECT_EQ(run_command(w, TAB), 0);
    EXPECT_EQ(run_command(w, BACK_TAB), 0);
    EXPECT_EQ(file->line_count, 1);
    EXPECT_EQ(w->line_col, 3);
}

// The two intervals are asked for and stored one after the other, each accepted from 1 to 39. The
// status follows the second prompt alone: a refused or cancelled first answer keeps the old 8 and
// still ends with 0, while a refused second answer gives -1 but leaves the new first value of 6 in
// force.
TEST_F(Tabs, SetTabsReadsBothIntervals) {
    struct Case {
        const char* keys;
        int16_t status;
        int16_t logical;
        int16_t physical;
    } cases[] = {
        // A refusal's warning takes the key after it ("k").
        {"\"39\" enter \"4\" enter", 0, 39, 4},
        {"\"40\" enter \"k\" \"4\" enter", 0, 8, 4}, // the next prompt is still asked
        {"\"0\" enter \"k\" \"4\" enter", 0, 8, 4},
        {"\"x\" enter \"k\" \"4\" enter", 0, 8, 4}, // a non-number reads as 0
        {"\"6\" enter \"40\" enter", -1, 6, 8},
        {"\"6\" enter \"65544\" enter", -1, 6, 8}, // not 8 after 16-bit wrapping
        {"esc \"3\" enter", 0, 8, 3},              // cancelling the first prompt goes on
        {"\"6\" enter esc", -1, 6, 8},
        {"enter enter", 0, 8, 8}, // the offered values
    };
    for (const Case& c : cases) {
        SetUp();
        FileInfo* file = make_file({"a"});
        WindowInfo* w = make_window(file);
        ASSERT_TRUE(use_test_keys(std::string(c.keys)));
        EXPECT_EQ(run_command(w, SET_TABS), c.status) << c.keys;
        EXPECT_EQ(mode_settings.LTabSize, c.logical) << c.keys;
        EXPECT_EQ(mode_settings.PTabSize, c.physical) << c.keys;
    }
}

// Blanks turn into tabs only where the helper allows it. compress_indent changes the 16 leading
// blanks into two tabs and leaves the 8 between the words; compress_tabs leaves the blanks inside
// quotes alone.
TEST_F(Tabs, BlockHelpersCompressTheIndentAndExpandWithinTheLongestLine) {
    const std::string indented = std::string(16, ' ') + "word" + std::string(8, ' ') + "two";
    TextSpan span = compress_indent(indented.data(), static_cast<int>(indented.size()));
    EXPECT_EQ(std::string(span.text, span.length), "\t\tword        two");

    const std::string quoted = std::string(8, ' ') + "x = '        '";
    span = compress_tabs(quoted.data(), static_cast<int>(quoted.size()));
    EXPECT_EQ(std::string(span.text, span.length), "\tx = '        '");

    const std::string tabs = "a\tb";
    // The tab after "a" fills columns 1 to 7, so b comes to column 8 and the result has 9
    // characters.
    ASSERT_TRUE(expand_every_tab(tabs.data(), 3, span));
    EXPECT_EQ(std::string(span.text, span.length), "a       b");

    const std::string wide = std::string(1035, 'a') + "\tb";
    // The tab at column 1035 would run to 1040 and b would follow, which is more than the longest
    // line, so the function answers false.
    EXPECT_FALSE(expand_every_tab(wide.data(), static_cast<int>(wide.size()), span));
}
