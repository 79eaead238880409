// Word wrap while typing, blank squeezing, justification and paragraph formatting.
#include "common/function_codes.hpp"
#include "editor/edit/word_wrap.hpp"
#include "editor/screen/window_invariants.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_invariants.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Lines = std::vector<std::string>;

// Puts text straight into the shared line buffer, with no file or window behind it, for functions
// that work on the buffer alone. No terminator is written, so buffer_length is what marks the end;
// the text must fit the buffer.
void fill_buffer(const std::string& text) {
    EditorStatus& es = editor_status;
    std::memcpy(es.line_buffer, text.data(), text.size());
    es.buffer_length = static_cast<int16_t>(text.size());
    es.buffer_loaded = 1;
}

// Reads by buffer_length, since the buffer need not end in a null byte.
std::string buffer_text() {
    const EditorStatus& es = editor_status;
    return std::string(es.line_buffer, es.buffer_length);
}

// Uses EXPECT, not ASSERT, so a table goes on to its next row after a broken invariant; the
// checker's own description becomes the failure message.
void expect_invariants() {
    std::string problem;
    EXPECT_TRUE(check_text_invariants(problem)) << problem;
}
} // namespace

// Gives the wrapping and formatting tests a common start: insert mode, trailing blanks trimmed,
// margins at 0 and justification off. The wrap mode and the right margin are left to the tests
// that depend on them.
class WordWrap : public ::testing::Test {
protected:
    // gtest runs this once per test, so table tests call it again for each row to undo the
    // settings and buffer of the row before.
    void SetUp() override {
        reset_editor_state();
        mode_settings.InsertMode = 1;
        mode_settings.TrimTrailingBlanks = 1;
        mode_settings.LeftMargin = 0;
        mode_settings.ParagraphMargin = 0;
        mode_settings.JustifyRightMargin = 0;
    }
};

// From the given column on, a run of blanks shrinks to one, or to two if it directly follows a
// full stop and had at least two. Blanks starting at the column itself vanish: "ab   cd  ef" from
// 3 keeps "ab ", drops the two blanks at columns 3 and 4, then narrows the next gap.
TEST_F(WordWrap, SqueezeBlanksKeepsTwoAfterAFullStop) {
    struct Case {
        const char* text;
        int column;
        const char* result;
    } cases[] = {
        {"a  b   c", 0, "a b c"},
        {"   a  b", 0, "a b"}, // the blanks at the column go
        {"end.  Next", 0, "end.  Next"},
        {"end.     Next", 0, "end.  Next"},
        {"end. Next", 0, "end. Next"}, // one space after a stop stays one
        {"a.b   c", 0, "a.b c"},
        {"a b    ", 0, "a b "}, // a run at the end becomes one space
        {"end.    ", 0, "end. "},
        {"ab   cd  ef", 3, "ab cd ef"}, // before the column nothing changes
        {"  ab  cd", 1, " ab cd"},
        {"abc", 3, "abc"}, // at or past the end: nothing
        {"a  b", 7, "a  b"},
    };
    for (const Case& c : cases) {
        fill_buffer(c.text);
        squeeze_blanks(c.column);
        EXPECT_EQ(buffer_text(), c.result) << '"' << c.text << "\" from " << c.column;
    }
}

// The result is -1 when there is no text. Without inflation a tab itself counts as text; with it,
// a tab moves to the next multiple of 8, so in " \t x" the blank takes column 0, the tab reaches
// 8, the second blank fills 8 and the x is at 9.
TEST_F(WordWrap, FirstTextColumnCountsTabsOnlyWhenInflated) {
    struct Case {
        int16_t inflate;
        const char* text;
        int column;
    } cases[] = {
        {0, "", -1},   {0, "    ", -1}, {0, "  x", 2},   {0, "\tx", 0},
        {1, "\tx", 8}, {1, " \t x", 9}, {1, "\t\t", -1}, {1, "x", 0},
    };
    for (const Case& c : cases) {
        mode_settings.InflateTabs = c.inflate;
        mode_settings.PTabSize = 8;
        EXPECT_EQ(first_text_column(c.text, static_cast<int>(std::strlen(c.text))), c.column)
            << '"' << c.text << "\" inflate " << c.inflate;
    }
}

// The last character is to land on column right, so right 10 from left 0 means 11 columns. "aa bb
// cc" has 8, which leaves 3 blanks for two gaps: one each, and the odd one goes to a side chosen
// by k. The line is squeezed before the room is counted.
TEST_F(WordWrap, JustifyLineSharesTheRoomByParity) {
    struct Case {
        const char* line;
        int left;
        int right;
        // Only its parity matters in these rows; formatting justifies successive lines with the
        // extra blank on alternating sides, as the "justified" row further down shows.
        int k;
        const char* result;
    } cases[] = {
        {"aa bb cc", 0, 10, 1, "aa  bb   cc"}, // odd: the right-hand gap gets more
        {"aa bb cc", 0, 10, 2, "aa   bb  cc"}, // even: the left-hand one
        {"aa bb cc", 0, 11, 1, "aa   bb   cc"},
        {"aa   bb cc", 0, 10, 1, "aa  bb   cc"}, // squeezed first
        {"end.   Next go", 0, 14, 1, "end.   Next  go"},
        {"  aa bb", 2, 9, 1, "  aa    bb"}, // words counted from left on
        {"aa bb ", 0, 6, 1, "aa   bb"},     // trailing blanks are no gap
        {"aa bb cc", 0, 7, 1, "aa bb cc"},  // no room
        {"aa bb cc", 0, 5, 1, "aa bb cc"},  // already too long
        {"abc", 0, 10, 1, "abc"},           // one word
        {"   abc", 0, 10, 1, "   abc"},     // one word after blanks
        {"ab cd", 5, 10, 1, "ab cd"},       // nothing from left on
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({c.line, "next"});
        WindowInfo* w = make_window(file);
        justify_line(w, line_at(file, 1), c.left, c.right, c.k);
        EXPECT_EQ(file_lines(file)[0], c.result)
            << '"' << c.line << "\" " << c.left << ".." << c.right << " k " << c.k;
        // The justified text must already be in the line, with nothing left waiting in the buffer.
        EXPECT_EQ(editor_status.buffer_loaded, 0);
    }
}

TEST_F(WordWrap, JustifiedLinesNeverPassTheLongestLine) {
    const std::string line = "a " + std::string(1000, 'b');
    FileInfo* file = make_file({line});
    WindowInfo* w = make_window(file);
    // The line has 1002 characters and a single gap. Filling up to column 1040 would take 1041, so
    // the widening has to stop at 1040.
    justify_line(w, line_at(file, 1), 0, 1040, 1);
    EXPECT_EQ(file_lines(file)[0].size(), 1040u);
    expect_invariants();
}

// In a UTF-8 file the margins and the room are cells; the added blanks still must fit the
// longest line in bytes.
TEST_F(WordWrap, JustifyLineCountsCellsInAUtf8File) {
    // 1024 bytes but 1023 cells, because the last character takes three bytes and two cells. A
    // right margin of 1038 asks for 1039 cells, so 16 blanks are added and the line ends up at
    // 1040 bytes.
    const std::string wide_line = std::string(1020, 'a') + " \xE4\xB8\xAD";
    std::string cjk_line;
    // With the " a" added below, the line has 682 cells in 1022 bytes. Margin 1039 would need 358
    // more blanks and so 1380 bytes, which is why the line must come back unchanged.
    for (int i = 0; i < 340; ++i)
        cjk_line += "\xE4\xB8\xAD"; // 1020 bytes, 680 cells
    cjk_line += " a";
    // The first row is 5 cells but 6 bytes. Margin 7 gives 8 columns, so 3 blanks are shared and
    // the gaps become 2 and 3; counting bytes would add one too few.
    struct Case {
        std::string line;
        int left;
        int right;
        std::string result;
    } cases[] = {
        {"\xC3\xA9 b c", 0, 7, "\xC3\xA9  b   c"},
        {"\xE4\xB8\xAD \xE6\x96\x87", 0, 7, "\xE4\xB8\xAD    \xE6\x96\x87"},
        {"  \xC3\xA9 b", 2, 7, "  \xC3\xA9    b"},                        // left counts cells
        {"\xE4\xB8\xAD \xE6\x96\x87", 0, 3, "\xE4\xB8\xAD \xE6\x96\x87"}, // already past the margin
        // Widened to the longest line exactly.
        {wide_line, 0, 1038, std::string(1020, 'a') + std::string(17, ' ') + "\xE4\xB8\xAD"},
        {cjk_line, 0, 1039, cjk_line}, // room in cells, not in bytes
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({c.line, "next"});
        // The encoding belongs to the file and decides between cells and bytes, so it is set
        // before the line is justified.
        file->encoding = ENCODING_UTF8;
        WindowInfo* w = make_window(file);
        justify_line(w, line_at(file, 1), c.left, c.right, 1);
        EXPECT_EQ(file_lines(file)[0], c.result) << c.line.substr(0, 20) << " " << c.right;
        EXPECT_EQ(editor_status.buffer_loaded, 0);
        expect_invariants();
    }
}

// Two wide characters are 4 cells: against margin 9 they need 10 - 4 = 6 blanks in front. Centred
// in columns 0 to 10 they leave 7 spare cells, and the odd one goes to the left, giving 4.
TEST_F(WordWrap, JustifyCommandsCountCellsInAUtf8File) {
    struct Case {
        int16_t command;
        int left, right;
        const char* line;
        const char* result;
    } cases[] = {
        {RIGHT_JUSTIFY, 0, 9, "\xE4\xB8\xAD\xE6\x96\x87", "      \xE4\xB8\xAD\xE6\x96\x87"},
        {RIGHT_JUSTIFY, 0, 5, "\xC3\xA9 \xE4\xB8\xAD", "  \xC3\xA9 \xE4\xB8\xAD"},
        {RIGHT_JUSTIFY, 0, 2, "  \xC3\xA9\xC3\xA9", " \xC3\xA9\xC3\xA9"}, // left, by cells
        {CENTER_JUSTIFY, 0, 10, "\xE4\xB8\xAD\xE6\x96\x87", "    \xE4\xB8\xAD\xE6\x96\x87"},
        {CENTER_JUSTIFY, 0, 10, "Caf\xC3\xA9", "    Caf\xC3\xA9"},
        {LEFT_JUSTIFY, 4, 71, "  \xC3\xA9", "    \xC3\xA9"},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.LeftMargin = static_cast<int16_t>(c.left);
        mode_settings.RightMargin = static_cast<int16_t>(c.right);
        FileInfo* file = make_file({c.line});
        file->encoding = ENCODING_UTF8;
        WindowInfo* w = make_window(file);
        EXPECT_EQ(run_command(w, c.command), 0) << c.line;
        // Leaving the line makes the editor store the buffered text, so the comparison sees what
        // was really kept.
        run_command(w, LINE_DOWN);
        EXPECT_EQ(file_lines(file)[0], c.result) << c.command << " " << c.line;
    }
}

// One row per branch of the wrap step, under fixed margins 0..9 unless stated.
TEST_F(WordWrap, EveryBranchOfTheStep) {
    struct Case {
        const char* what;
        int16_t mode;
        Lines lines;
        int col; // where typing starts on line 1
        const char* typed;
        Lines result;
        int32_t line; // the cursor afterwards
        // The cursor follows its character. With the break left of it, column 6 of "abc dxefghijk"
        // becomes column 2, since "abc" and the blank stay behind; with the break to its right it
        // does not move. A dynamic margin adds its indentation: 3 + 5 = 8.
        int line_col;
        // The last row needs UTF-8 because its combining mark attaches to the blank before it.
        // That blank is then part of a character, so the break falls back to the one after "xab".
        int16_t encoding = ENCODING_CP437;
    } cases[] = {
        {"typed past the margin", 1, {""}, 0, "abcde fghij", {"abcde", "fghij"}, 2, 5},
        {"ten characters fit", 1, {""}, 0, "abcd efghi", {"abcd efghi"}, 1, 10},
        {"no break after the indent", 1, {""}, 0, "abcdefghijkl", {"abcdefghijkl"}, 1, 12},
        {"the next line pulled up", 1, {"abcde fghi", "xy"}, 10, "j", {"abcde", "fghij xy"}, 2, 5},
        {"a long next line stays",
         1,
         {"abcde fghi", "xyzzy"},
         10,
         "j",
         {"abcde", "fghij", "xyzzy"},
         2,
         5},
        {"a blank next line stays", 1, {"abcde fghi", ""}, 10, "j", {"abcde", "fghij", ""}, 2, 5},
        {"dynamic margin keeps the indent", 2, {"   ab"}, 5, " cdefg", {"   ab", "   cdefg"}, 2, 8},
        {"space typed past the margin",
         1,
         {"abcdefghijXYZ"},
         10,
         " ",
         {"abcdefghij", "XYZ"},
         1,
         11},
        {"space with nothing after", 1, {"abcdefghijk"}, 11, " ", {"abcdefghijk "}, 1, 12},
        {"a blank after the margin", 1, {"abcdefghi klm"}, 0, "x", {"xabcdefghi", "klm"}, 1, 1},
        {"break right of the cursor", 1, {"ab cdefghijk"}, 0, "x", {"xab", "cdefghijk"}, 1, 1},
        {"break left of the cursor", 1, {"abc defghijk"}, 5, "x", {"abc", "dxefghijk"}, 2, 2},
        {"no blank inside the line", 1, {"abcdefghijkl"}, 0, "x", {"xabcdefghijkl"}, 1, 1},
        {"a blank a mark joins is no break",
         1,
         {"ab cd \xCC\x81"
          "efghijk"},
         0,
         "x",
         {"xab", "cd \xCC\x81"
                 "efghijk"},
         1,
         1,
         ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.WordWrapMode = c.mode;
        mode_settings.RightMargin = 9;
        FileInfo* file = make_file(c.lines);
        file->encoding = c.encoding;
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        type_text(w, c.typed);
        // The line is checked through the window and not just by number, because a split or a
        // pull-up changes the lines around the cursor.
        EXPECT_TRUE(window_on_line(w, c.line)) << c.what;
        EXPECT_EQ(w->line_col, c.line_col) << c.what;
        EXPECT_EQ(file_lines(file), c.result) << c.what;
        expect_invariants();
    }
}

TEST_F(WordWrap, TypingLeavesJustificationOff) {
    mode_settings.WordWrapMode = 1;
    mode_settings.RightMargin = 9;
    mode_settings.JustifyRightMargin = 1;
    FileInfo* file = make_file({""});
    WindowInfo* w = make_window(file);
    type_text(w, "ab cd efghi");
    // Justified, the line would be widened to ten columns; typing must leave it at five, and the
    // user's setting must still be on afterwards.
    EXPECT_EQ(file_lines(file)[0], "ab cd");
    EXPECT_EQ(mode_settings.JustifyRightMargin, 1);
}

// Formatting joins the lines of a paragraph and breaks them again at the right margin. In the
// "both margins" row the first line starts at column 4 and the rest at 2, and "  ccc ddd eee"
// fills the 13 columns exactly. In the "justified" row each of the first two lines lacks one
// blank: it goes to the rightmost gap on the first, to the leftmost on the second, and the last
// line is not widened.
TEST_F(WordWrap, FormattingJoinsSplitsAndKeepsTheCursor) {
    struct Case {
        const char* what;
        int16_t command;
        // Some rows use 0, since the format commands must work with wrapping switched off too.
        int16_t mode;
        int left, paragraph, right;
        int16_t justify;
        Lines lines;
        int32_t cursor;
        Lines result;
    } cases[] = {
        {"short lines join", FORMAT_PARAGRAPH, 0, 0, 0, 71, 0, {"aa", "bb", "cc"}, 2, {"aa bb cc"}},
        {"two spaces after a stop",
         FORMAT_PARAGRAPH,
         0,
         0,
         0,
         71,
         0,
         {"aa.", "bb"},
         1,
         {"aa.  bb"}},
        {"blank lines bound it",
         FORMAT_PARAGRAPH,
         0,
         0,
         0,
         71,
         0,
         {"x", "", "aa", "bb", "", "y"},
         4,
         {"x", "", "aa bb", "", "y"}},
        {"long lines split",
         FORMAT_PARAGRAPH,
         1,
         0,
         0,
         9,
         0,
         {"aaa bbb ccc ddd"},
         1,
         {"aaa bbb", "ccc ddd"}},
        {"both margins",
         FORMAT_PARAGRAPH,
         1,
         2,
         4,
         12,
         0,
         {"aaa bbb ccc ddd eee"},
         1,
         {"    aaa bbb", "  ccc ddd eee"}},
        {"FormatText from the cursor",
         FORMAT_TEXT,
         1,
         2,
         4,
         71,
         0,
         {"first", "b", "c"},
         2,
         {"first", "  b c"}},
        {"FormatText at a paragraph start",
         FORMAT_TEXT,
         1,
         2,
         4,
         71,
         0,
         {"", "b", "c"},
         2,
         {"", "    b c"}},
        {"dynamic margin",
         FORMAT_PARAGRAPH,
         2,
         0,
         0,
         10,
         0,
         {"  aa bb", "cc dd ee"},
         1,
         {"  aa bb cc", "  dd ee"}},
        {"justified",
         FORMAT_PARAGRAPH,
         1,
         0,
         0,
         19,
         1,
         {"the quick brown fox jumps over the lazy dog"},
         1,
         {"the quick brown  fox", "jumps  over the lazy", "dog"}},
        {"a word too long",
         FORMAT_PARAGRAPH,
         1,
         0,
         0,
         5,
         0,
         {"abcdefghij", "x"},
         1,
         {"abcdefghij", "x"}},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.WordWrapMode = c.mode;
        mode_settings.LeftMargin = static_cast<int16_t>(c.left);
        mode_settings.ParagraphMargin = static_cast<int16_t>(c.paragraph);
        mode_settings.RightMargin = static_cast<int16_t>(c.right);
        mode_settings.JustifyRightMargin = c.justify;
        FileInfo* file = make_file(c.lines);
        WindowInfo* w = make_window(file);
        place_cursor(w, c.cursor, 0);
        EXPECT_EQ(run_command(w, c.command), 0) << c.what;
        EXPECT_EQ(file_lines(file), c.result) << c.what;
        // Formatting must leave the user's wrap mode as it found it, whatever it needs while it
        // runs.
        EXPECT_EQ(mode_settings.WordWrapMode, c.mode) << c.what;
        EXPECT_EQ(editor_status.buffer_loaded, 0) << c.what;
        EXPECT_EQ(w->line_number, c.cursor) << c.what;
        expect_invariants();
    }
}

TEST_F(WordWrap, FormattingRefusesTheEndOfFileAndSkipsBlankLines) {
    FileInfo* file = make_file({"", "a"});
    WindowInfo* w = make_window(file);
    EXPECT_EQ(run_command(w, FORMAT_PARAGRAPH), 0);
    place_cursor(w, 3, 0);
    EXPECT_EQ(run_command(w, FORMAT_PARAGRAPH), -1);
    EXPECT_EQ(file_lines(file), (Lines{"", "a"}));
}

TEST_F(WordWrap, FormattingGoesOnAfterARefusedJoin) {
    // The second line is too long to join: it becomes a line of its own, tried once.
    const std::string wide = "x" + std::string(1037, 'y');
    // Margin 1039 allows 1040 columns. Joining "aa" with the long line takes 2 + 1 + 1038 = 1041,
    // and joining that line with "bb" takes 1041 as well, so neither join can be made and
    // formatting still has to reach the end.
    FileInfo* file = make_file({"aa", wide, "bb"});
    WindowInfo* w = make_window(file);
    mode_settings.RightMargin = 1039;
    EXPECT_EQ(run_command(w, FORMAT_PARAGRAPH), 0);
    EXPECT_EQ(file_lines(file), (Lines{"aa", wide, "bb"}));
    expect_invariants();
}

// RIGHT_JUSTIFY shifts the text to end on the right margin, CENTER_JUSTIFY puts it midway and
// LEFT_JUSTIFY starts it at the left margin. "     abc def" against margin 5 would have to move
// left by 6, but it has five blanks in front, so it stops at column 0.
TEST_F(WordWrap, JustifyCommandsMoveOneLine) {
    struct Case {
        int16_t command;
        int left, right;
        const char* line;
        int16_t status;
        const char* result;
        // Removing blanks with LEFT_JUSTIFY records nothing, whereas the right and centre commands
        // record an entry for a move to the left too. A line that does not change has none.
        int16_t undo_entries;
    } cases[] = {
        {RIGHT_JUSTIFY, 0, 71, "abc", 0, "", 1},
        {CENTER_JUSTIFY, 0, 71, "0123456789", 0, "", 1},
        {LEFT_JUSTIFY, 0, 71, "   abc  d", 0, "abc  d", 0}, // left shifts keep no undo entry
        {LEFT_JUSTIFY, 4, 71, "ab", 0, "    ab", 1},
        {LEFT_JUSTIFY, 4, 71, "    ab", 0, "    ab", 0},
        {LEFT_JUSTIFY, 4, 71, "   ", 0, "", 0}, // blank: nothing (the store trims it)
        {RIGHT_JUSTIFY, 0, 5, "     abc def", 0, "abc def", 1}, // left by the blanks at most
        {RIGHT_JUSTIFY, 0, 3, "  abc", 0, " abc", 1},
        {CENTER_JUSTIFY, 0, 10, "        ab", 0, "     ab", 1},
        {CENTER_JUSTIFY, 0, 10, "", 0, "", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.LeftMargin = static_cast<int16_t>(c.left);
        mode_settings.RightMargin = static_cast<int16_t>(c.right);
        FileInfo* file = make_file({c.line});
        WindowInfo* w = make_window(file);
        EXPECT_EQ(run_command(w, c.command), c.status) << c.line;
        run_command(w, LINE_DOWN);
        std::string expected = c.result;
        // An empty result in the first two rows stands for a string too long for the table. Here
        // it is 69 blanks and three characters, which fill columns 0 to 71.
        if (c.command == RIGHT_JUSTIFY && expected.empty())
            expected = std::string(69, ' ') + "abc";
        // (72 - 10) / 2 = 31 blanks. The test for margin 71 keeps the last row out, where the
        // empty result is meant literally.
        if (c.command == CENTER_JUSTIFY && expected.empty() && c.right == 71)
            expected = std::string(31, ' ') + "0123456789";
        EXPECT_EQ(file_lines(file)[0], expected) << c.command << " " << c.line;
        EXPECT_EQ(file->undo_count, c.undo_entries) << c.command << " " << c.line;
    }
}

TEST_F(WordWrap, JustifyCommandsNearTheLongestLine) {
    const std::string wide(1030, 'a');
    // Its tabs pass the longest line once expanded, so the buffer keeps them: a shift left
    // may drop only the blanks that are there.
    const std::string unexpanded = "\t\t" + std::string(1030, 'a');
    struct Case {
        // A reference, so the strings above must outlive the table. Each row runs through all
        // three commands.
        const std::string& line;
        int16_t inflate;
        int left, right;
        int16_t status; // the line stays as it was either way
    } cases[] = {
        {wide, 0, 20, 1040, -1}, // "line would be too long."
        {unexpanded, 1, 0, 20, 0},
    };
    for (const Case& c : cases) {
        for (int16_t command : {RIGHT_JUSTIFY, CENTER_JUSTIFY, LEFT_JUSTIFY}) {
            SetUp();
            mode_settings.InflateTabs = c.inflate;
            mode_settings.PTabSize = 8;
            mode_settings.LeftMargin = static_cast<int16_t>(c.left);
            mode_settings.RightMargin = static_cast<int16_t>(c.right);
            FileInfo* file = make_file({c.line});
            WindowInfo* w = make_window(file);
            EXPECT_EQ(run_command(w, command), c.status) << command;
            run_command(w, LINE_DOWN);
            EXPECT_EQ(file_lines(file)[0], c.line) << command;
            if (c.status != 0) {
                EXPECT_EQ(file->undo_count, 0) << "a refusal keeps no undo entry";
            }
            expect_invariants();
        }
    }
}

TEST_F(WordWrap, AFailedSplitLeavesTheCursorWhereTypingPutIt) {
    // Rising budgets make memory run out at different points of the split and of the pull-up after
    // it. The count starts at 1 because 0 is the value that lifts the limit below.
    for (size_t budget = 1; budget < 300; budget += 5) {
        SetUp();
        mode_settings.WordWrapMode = 1;
        mode_settings.RightMargin = 9;
        FileInfo* file = make_file({"abcde fghi", "x"});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, 10);
        // Set after the file, window and cursor are ready, so that the shortage hits the typing
        // alone, and lifted before the checks.
        far_set_budget(budget);
        type_text(w, "j");
        far_set_budget(0);
        std::string problem;
        EXPECT_TRUE(check_window_invariants(problem)) << problem << ", budget " << budget;
        expect_invariants();
        // Ends each line with a bar so that one comparison covers both the text and where the
        // lines break.
        std::string text;
        for (const std::string& line : file_lines(file))
            text += line + "|";
        // Three states are acceptable: no split at all, split with the next line pulled up, or
        // split with that line left in place. The typed j is present in each of them.
        EXPECT_TRUE(text == "abcde fghij|x|" || text == "abcde|fghij x|" ||
                    text == "abcde|fghij|x|")
            << text << ", budget " << budget;
    }
}

TEST_F(WordWrap, OtherWindowsKeepTheirOffsetsWhileFormattingJustifies) {
    // Puts the second window on each of the six lines in turn: the three of the paragraph, which
    // are joined, split and widened, and the three after it, whose numbers may shift.
    for (int32_t below = 1; below <= 6; ++below) {
        SetUp();
        mode_settings.RightMargin = 9;
        mode_settings.JustifyRightMargin = 1;
        mode_settings.TrimTrailingBlanks = 0;
        FileInfo* file = make_file({"aa bb cc dd ee", "ff gg", "hh ii jj kk", "", "end", "x"});
        std::vector<WindowInfo*> ws = windows_on_lines(file, {1, below});
        EXPECT_EQ(run_command(ws[0], FORMAT_PARAGRAPH), 0);
        // The number is taken from the window itself, since formatting may change it; what must
        // hold is that the window's place agrees with it.
        EXPECT_TRUE(window_on_line(ws[1], ws[1]->line_number)) << "window on line " << below;
        expect_invariants();
    }
}

TEST_F(WordWrap, FormattingGivesUpOnIndentationPastTheMargin) {
    // The dynamic margin is the first line's indentation, beyond the right margin here:
    // no break can leave text on a line, so each line keeps its stored text.
    mode_settings.WordWrapMode = 2;
    mode_settings.RightMargin = 9;
    const std::string deep(12, ' ');
    // The indentation of 12 already passes the ten columns that margin 9 allows. "cc" must not be
    // joined or indented, and "dd" is a paragraph of its own after the blank line.
    FileInfo* file = make_file({deep + "aa bb", "cc", "", "dd"});
    WindowInfo* w = make_window(file);
    // Returning 0 also shows that the command comes to an end here instead of trying the same
    // break again and again.
    EXPECT_EQ(run_command(w, FORMAT_PARAGRAPH), 0);
    EXPECT_EQ(file_lines(file), (Lines{deep + "aa bb", "cc", "", "dd"}));
    expect_invariants();
}
