// Typing characters in insert and overwrite mode, and the line-length limit.
#include "common/function_codes.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

// Builds small files from literal lines, sends characters through the typing command and checks
// the text, cursor column and flags that result. Lines count from 1 and columns from 0 in
// place_cursor. The tests share the globals mode_settings and editor_status, so the state is reset
// before each test, and table tests reset it again for each row. Typed text goes into the line
// buffer of editor_status first and reaches the line's own node at write-back; file_lines is
// expected to show it in both states.
class Typing : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

TEST_F(Typing, InsertsOverwritesAndPadsPastTheEnd) {
    struct Case {
        int16_t insert;
        const char* line;
        int col;
        const char* typed;
        const char* result;
    } cases[] = {
        {1, "abcd", 2, "XY", "abXYcd"},
        {0, "abcd", 1, "XY", "aXYd"},
        {0, "abcd", 3, "XY", "abcXY"},       // overwriting the last character, then growing
        {0, "abcd", 10, "x", "abcd      x"}, // 4 characters, 6 spaces, the new one
        {1, "", 3, "x", "   x"},
        {1, "ab", 2, "\xdb\t", "ab\xdb\t"}, // any byte, tabs included
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.InsertMode = c.insert;
        FileInfo* file = make_file({c.line, "next"});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        type_text(w, c.typed);
        EXPECT_EQ(file_lines(file)[0], c.result) << c.line << " at " << c.col;
        // The column moves one per byte typed, a tab included: the last row goes from 2 to 4.
        EXPECT_EQ(w->line_col, c.col + static_cast<int>(std::string(c.typed).size()));
        EXPECT_EQ(file->modified, 1);
        EXPECT_EQ(line_at(file, 1)->dirty(), 1);
        EXPECT_EQ(file_lines(file)[1], "next");
    }
}

TEST_F(Typing, AFullLineTakesNoMoreCharactersButCanBeOverwritten) {
    // 1039 characters is the most typing may produce, so one more insertion is refused wherever
    // the cursor stands, in the middle or at the end.
    const std::string full(1039, 'a');
    FileInfo* file = make_file({full});
    WindowInfo* w = make_window(file);
    mode_settings.InsertMode = 1;
    place_cursor(w, 1, 500);
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), -1); // "no more room to add"
    EXPECT_EQ(file_lines(file)[0], full);
    EXPECT_EQ(w->line_col, 500);
    // The refused key leaves text and column alone but still sets the modified flag.
    EXPECT_EQ(file->modified, 1);

    place_cursor(w, 1, 1039);
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), -1);
    EXPECT_EQ(file_lines(file)[0], full);

    // Overwriting at column 500 replaces a character and keeps the length at 1039, so the limit
    // does not come into play.
    mode_settings.InsertMode = 0;
    place_cursor(w, 1, 500);
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), 0);
    EXPECT_EQ(file_lines(file)[0], full.substr(0, 500) + "x" + full.substr(501));
    EXPECT_EQ(w->line_col, 501);
}

TEST_F(Typing, AtTheLastColumnOfAnEmptyLineTheLineWouldBeTooLong) {
    FileInfo* file = make_file({""});
    WindowInfo* w = make_window(file);
    // The padding counts towards the limit: 1039 blanks plus the character make 1040, one too
    // many, while column 1038 gives exactly 1039.
    place_cursor(w, 1, 1039);
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), -1);
    EXPECT_EQ(file_lines(file)[0], "");
    place_cursor(w, 1, 1038);
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), 0);
    EXPECT_EQ(file_lines(file)[0], std::string(1038, ' ') + "x");
    EXPECT_EQ(w->line_col, 1039);
}

TEST_F(Typing, AColumnAtTheLimitIsRefused) {
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    w->line_col = 1040; // set_column never leaves it there; the command guards anyway
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 'x'), -1); // "cannot insert more characters"
    EXPECT_EQ(file_lines(file)[0], "abc");
    // No line may be left pending in the buffer by this refusal.
    EXPECT_EQ(editor_status.buffer_loaded, 0);
}

TEST_F(Typing, AnExtendedKeyTypesNothing) {
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 0);
    // A code above 255 does not fit in a byte and is no character. The command reports success,
    // not -1, and must leave the file unmodified.
    EXPECT_EQ(run_command(w, TYPE_CHARACTER, 256 + 59), 0);
    EXPECT_EQ(file_lines(file), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(file->line_count, 1);
    EXPECT_EQ(file->modified, 0);
}

TEST_F(Typing, OnTheEndOfFileLineANewLineTakesTheCharacter) {
    struct Case {
        std::vector<std::string> lines;
        int col;
        std::vector<std::string> result;
    } cases[] = {
        {{"abc"}, 0, {"abc", "xy"}},
        {{}, 0, {"xy"}},               // an empty file
        {{"abc"}, 2, {"abc", "  xy"}}, // the column is kept, padded as past any line's end
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.InsertMode = 1;
        FileInfo* file = make_file(c.lines);
        WindowInfo* w = make_window(file);
        const int line = static_cast<int>(c.lines.size()) + 1;
        place_cursor(w, line, c.col);
        type_text(w, "xy");
        EXPECT_EQ(file_lines(file), c.result);
        EXPECT_EQ(file->line_count, static_cast<int>(c.result.size()));
        EXPECT_EQ(w->line_number, line);
        EXPECT_EQ(w->line_col, c.col + 2);
        // The cursor must now stand on a real line that was put in before the end marker, with its
        // line number unchanged.
        EXPECT_FALSE(is_sentinel(w->current_line));
        EXPECT_TRUE(is_sentinel(w->current_line->next()));
        EXPECT_EQ(file->modified, 1);
    }
}

TEST_F(Typing, AtTheRightEdgeTheWindowScrolls) {
    FileInfo* file = make_file({""});
    WindowInfo* w = make_window(file, 0, 23, 0, 9);
    type_text(w, "abcdefghijkl");
    EXPECT_EQ(file_lines(file)[0], "abcdefghijkl");
    EXPECT_EQ(w->line_col, 12);
    EXPECT_EQ(w->cursor_col, 9);
    // The window shows columns 0 to 9. With the cursor at text column 12 and held at screen column
    // 9, the first visible column is 12 - 9 = 3.
    EXPECT_EQ(w->first_col, 3);
    EXPECT_EQ(w->cursor_col, w->start_col + w->line_col - w->first_col);
}

TEST_F(Typing, TheLineStaysInTheBufferUntilTheCursorLeaves) {
    FileInfo* file = make_file({"ab"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 2);
    type_text(w, "c");
    EXPECT_EQ(editor_status.buffer_loaded, 1);
    EXPECT_EQ(editor_status.buffer_node, w->current_line);
    // The node keeps the old text while the buffer holds the newer one, so code that reads text()
    // directly must write the buffer back first.
    EXPECT_EQ(std::string(w->current_line->text(), w->current_line->length()), "ab");
}

TEST_F(Typing, ALineWhoseTabsReachPastTheLimitKeepsItsTailUnderInflation) {
    mode_settings.InflateTabs = 1;
    const std::string line = std::string(200, '\t') + "end";
    FileInfo* file = make_file({line, "next"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 0);
    type_text(w, "x");
    // Stores the buffer in the line, which is the step that could cut the tail off. The checks
    // below look at both ends only, so they do not fix how many of the tabs become blanks.
    ASSERT_EQ(write_back(w), 0);
    const std::string stored = file_lines(file)[0];
    EXPECT_EQ(stored.substr(stored.size() - 3), "end");
    EXPECT_EQ(stored[0], 'x');
}
