// DeleteChar, StreamDeleteChar, DelEndOfLine, WordDelete and DeleteLine.
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

// Each test builds a small file and window, puts the cursor somewhere, runs one of the deleting
// commands through run_command, and compares the text, the undo stack and the windows with what
// should be left. SetUp resets the shared editor state first, because settings and the line buffer
// live in globals that a former test may have changed.
class Deletion : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

// Walks down from the newest entry, so depth 0 is the last text deleted and depth 1 the one before
// it. There is no check on the way down: depth must be less than file->undo_count. An entry with
// no text gives an empty string.
std::string undo_text(const FileInfo* file, int depth = 0) {
    const LineNode* entry = file->undo_top;
    for (int i = 0; i < depth; ++i)
        entry = entry->next();
    return entry->text() == nullptr ? "" : std::string(entry->text(), entry->length());
}

// Inside the line both commands take one character. From the end of the text on, DELETE_CHAR does
// nothing while STREAM_DELETE_CHAR pulls up the next line, filling the gap with blanks: at column
// 5 of "abc" two blanks go in before "XY". The column stays put in all five cases.
TEST_F(Deletion, DeleteCharAndStreamDeleteChar) {
    struct Case {
        int16_t command;
        int col;
        Lines result;
    } cases[] = {
        {DELETE_CHAR, 1, {"ac", "XY"}},
        {DELETE_CHAR, 3, {"abc", "XY"}}, // at the end: nothing
        {STREAM_DELETE_CHAR, 1, {"ac", "XY"}},
        {STREAM_DELETE_CHAR, 3, {"abcXY"}},
        {STREAM_DELETE_CHAR, 5, {"abc  XY"}},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"abc", "XY"});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        EXPECT_EQ(run_command(w, c.command), 0);
        EXPECT_EQ(file_lines(file), c.result) << c.command << " at " << c.col;
        EXPECT_EQ(w->line_col, c.col);
    }
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 2, 0);
    EXPECT_EQ(run_command(w, DELETE_CHAR), 0);
    EXPECT_EQ(run_command(w, STREAM_DELETE_CHAR), 0);
    place_cursor(w, 1, 3);
    EXPECT_EQ(run_command(w, STREAM_DELETE_CHAR), 0); // on the last line: nothing to join
    EXPECT_EQ(file_lines(file), (Lines{"abc"}));
}

TEST_F(Deletion, DelEndOfLineKeepsTheWholeLineForUndo) {
    FileInfo* file = make_file({"abcdef"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 2);
    EXPECT_EQ(run_command(w, DEL_END_OF_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"ab"}));
    EXPECT_EQ(undo_text(file), "abcdef");
    // Column 5 is past the end of "ab", so no text goes, yet the command still pushes the line:
    // the count rises to 2. On the end-of-file line below it stays at 2.
    place_cursor(w, 1, 5);
    EXPECT_EQ(run_command(w, DEL_END_OF_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"ab"}));
    EXPECT_EQ(file->undo_count, 2);
    place_cursor(w, 2, 0);
    EXPECT_EQ(run_command(w, DEL_END_OF_LINE), 0);
    EXPECT_EQ(file->undo_count, 2);
}

// The word goes from the cursor on together with the blanks after it, so "foo  bar" at column 1
// leaves "f" and "bar". On a blank just the blanks go. Tab, vertical tab and carriage return count
// as blanks, bytes from 0x80 as parts of a word.
TEST_F(Deletion, WordDelete) {
    struct Case {
        const char* line;
        int col;
        const char* result;
    } cases[] = {
        {"foo  bar", 0, "bar"},   {"foo  bar", 3, "foobar"}, {"foo  bar", 1, "fbar"},
        {"foo  bar", 5, "foo  "}, {"a\t\v\r b", 1, "ab"},    {"\x80\x81 z", 0, "z"},
        {"foo.bar x", 0, "x"}, // punctuation belongs to the word here
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({c.line, "next"});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        EXPECT_EQ(run_command(w, WORD_DELETE), 0);
        EXPECT_EQ(file_lines(file), (Lines{c.result, "next"})) << c.line << " at " << c.col;
        EXPECT_EQ(file->modified, 1);
    }
}

TEST_F(Deletion, WordDeleteAtTheEndJoinsAndRemembersWhatCameUp) {
    FileInfo* file = make_file({"ab", "cd", "ef"});
    WindowInfo* w = make_window(file);
    // Column 4 is two past the end of "ab", hence the two blanks in the joined line. Both old
    // lines are pushed, the one that came up last, so "cd" lies above "ab".
    place_cursor(w, 1, 4);
    EXPECT_EQ(run_command(w, WORD_DELETE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"ab  cd", "ef"}));
    EXPECT_EQ(file->undo_count, 2);
    EXPECT_EQ(undo_text(file), "cd");
    EXPECT_EQ(undo_text(file, 1), "ab");

    place_cursor(w, 2, 2);
    EXPECT_EQ(run_command(w, WORD_DELETE), -1); // the last line: no line to join
    place_cursor(w, 3, 0);
    EXPECT_EQ(run_command(w, WORD_DELETE), -1);
}

TEST_F(Deletion, DeleteLineTakesTheBufferedTextOntoTheUndoStack) {
    FileInfo* file = make_file({"one", "two", "three"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 2, 3);
    // The "!" is still in the line buffer when the line is deleted. The undo entry must hold it,
    // and the buffer must be released, or it would later be stored into a line that is gone.
    type_text(w, "!");
    EXPECT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"one", "three"}));
    EXPECT_EQ(undo_text(file), "two!");
    EXPECT_EQ(editor_status.buffer_loaded, 0);
    EXPECT_TRUE(window_on_line(w, 2));
    EXPECT_EQ(w->line_col, 4);
}

TEST_F(Deletion, DeleteLineOnTheLastLineLeavesTheCursorOnTheEndOfFileLine) {
    FileInfo* file = make_file({"one", "two"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {2, 3});
    WindowInfo *w = windows[0], *at_end = windows[1];
    const int row = w->cursor_row;
    EXPECT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"one"}));
    EXPECT_TRUE(is_sentinel(w->current_line));
    EXPECT_TRUE(window_on_line(w, 2));
    EXPECT_EQ(w->cursor_row, row);
    EXPECT_TRUE(window_on_line(at_end, 2));
    EXPECT_EQ(run_command(w, DELETE_LINE), -1);
}

TEST_F(Deletion, OtherWindowsFollowADeletedLine) {
    FileInfo* file = make_file({"1", "22", "333", "4444", "55555"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {2, 2, 4});
    WindowInfo *w = windows[0], *on_it = windows[1], *below = windows[2];
    ASSERT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_TRUE(window_on_line(on_it, 2));
    EXPECT_EQ(on_it->current_line, w->current_line);
    EXPECT_TRUE(window_on_line(below, 4));
    EXPECT_EQ(std::string(below->current_line->text(), below->current_line->length()), "55555");
}

TEST_F(Deletion, TheUndoStackKeepsItsDepth) {
    // Has to come after SetUp, whose reset would otherwise come later and could undo it. Five
    // deletions at depth 3 drop "1" and "2" and leave "5", "4", "3" from the top down.
    mode_settings.UndoDepth = 3;
    FileInfo* file = make_file({"1", "2", "3", "4", "5"});
    WindowInfo* w = make_window(file);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(file->line_count, 0);
    EXPECT_EQ(file->first_line, file->last_line);
    EXPECT_EQ(file->undo_count, 3);
    EXPECT_EQ(undo_text(file), "5");
    EXPECT_EQ(undo_text(file, 2), "3");
}
