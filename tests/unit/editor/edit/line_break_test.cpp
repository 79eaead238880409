// Rturn, AddLine, SplitLine, the indentation of new lines, and DuplicateLine.
#include "editor/edit/duplicate_line.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/edit/new_line_indent.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/text/line_buffer.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

using Lines = std::vector<std::string>;

// Indentation is off here, so a new line starts at column 0 unless a test turns IndentMode on.
// Loops that reset the editor and split lines have to switch it off again themselves.
class LineBreak : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.IndentMode = 0;
    }
};

TEST_F(LineBreak, RturnSplitsAndMovesToTheNewLine) {
    FileInfo* file = make_file({"abcdef", "z"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 3);
    EXPECT_EQ(run_command(w, RTURN), 0);
    EXPECT_EQ(file_lines(file), (Lines{"abc", "def", "z"}));
    EXPECT_EQ(file->line_count, 3);
    EXPECT_TRUE(window_on_line(w, 2));
    EXPECT_EQ(w->line_col, 0);
    // The window does not scroll for the split: the cursor goes down one row together with its
    // line.
    EXPECT_EQ(w->cursor_row, first_text_row(w) + 1);
    EXPECT_EQ(line_at(file, 1)->dirty(), 1);
    EXPECT_EQ(line_at(file, 2)->dirty(), 1);
    EXPECT_EQ(file->modified, 1);
}

TEST_F(LineBreak, WithIndentModeTheNewLineStartsUnderTheTextAbove) {
    mode_settings.IndentMode = 1;
    FileInfo* file = make_file({"    abcdef"});
    WindowInfo* w = make_window(file);
    // Column 7 lies between "abc" and "def". The tail gets the four blanks of the line above put
    // before it, and the cursor lands behind them, at column 4, not at 0.
    place_cursor(w, 1, 7);
    EXPECT_EQ(run_command(w, RTURN), 0);
    EXPECT_EQ(file_lines(file), (Lines{"    abc", "    def"}));
    EXPECT_EQ(w->line_col, 4);
    EXPECT_TRUE(window_on_line(w, 2));
}

TEST_F(LineBreak, TheIndentationIsCutToTheLineLimit) {
    mode_settings.IndentMode = 1;
    mode_settings.TrimTrailingBlanks = 0;
    const std::string tail(20, 't');
    // The line above offers an indentation of 1039, which with the 20 characters of the tail would
    // make 1059. The indentation gives way, not the text: 1020 + 20 = 1040.
    FileInfo* file = make_file({std::string(1039, ' ') + "x", tail});
    WindowInfo* w = make_window(file);
    place_cursor(w, 2, 0);
    EXPECT_EQ(run_command(w, RTURN), 0);
    // The split line is empty, so the indentation comes from the line above it.
    EXPECT_EQ(file_lines(file)[2], std::string(1020, ' ') + tail);
    EXPECT_EQ(w->line_col, 1020);
}

TEST_F(LineBreak, OnTheEndOfFileLineAnEmptyLineGoesAboveIt) {
    FileInfo* file = make_file({"a"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {2, 2});
    WindowInfo *w = windows[0], *other = windows[1];
    const int row = w->cursor_row;
    EXPECT_EQ(run_command(w, RTURN), 0);
    EXPECT_EQ(file_lines(file), (Lines{"a", ""}));
    // The cursor stays on the end-of-file line, which the inserted line pushes down from 2 to 3,
    // so its row goes down by one as well.
    EXPECT_TRUE(is_sentinel(w->current_line));
    EXPECT_TRUE(window_on_line(w, 3));
    EXPECT_EQ(w->cursor_row, row + 1);
    // The other window stays on the end-of-file line, which is line 3 now.
    EXPECT_TRUE(window_on_line(other, 3));
}

TEST_F(LineBreak, AnEmptyFileGetsItsFirstLine) {
    FileInfo* file = make_file({});
    WindowInfo* w = make_window(file);
    EXPECT_EQ(run_command(w, ADD_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{""}));
    // With no text line yet, the window stands on the end-of-file line. The insertion has to make
    // the new line the file's first one and link it before last_line, which is the end-of-file
    // line itself.
    EXPECT_EQ(file->first_line, w->current_line);
    EXPECT_TRUE(window_on_line(w, 1));
    EXPECT_EQ(file->last_line->prev(), file->first_line);
}

TEST_F(LineBreak, SplitLineAndAddLineLeaveTheCursorWhereItWas) {
    // Column 9 is past the end of "abcdef": the split has no tail to move, so the new line is
    // empty and the old one is not padded with blanks. The cursor column stays 9 all the same.
    struct Case {
        int16_t command;
        int line, col;
        Lines result;
        int cursor_line;
    } cases[] = {
        {SPLIT_LINE, 1, 3, {"abc", "def", "z"}, 1},
        {SPLIT_LINE, 1, 9, {"abcdef", "", "z"}, 1},
        {ADD_LINE, 1, 3, {"abcdef", "", "z"}, 1},
        {ADD_LINE, 3, 0, {"abcdef", "z", ""}, 3}, // on the end-of-file line: onto the new line
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.IndentMode = 0;
        FileInfo* file = make_file({"abcdef", "z"});
        WindowInfo* w = make_window(file);
        place_cursor(w, c.line, c.col);
        const int row = w->cursor_row;
        EXPECT_EQ(run_command(w, c.command), 0);
        EXPECT_EQ(file_lines(file), c.result) << c.command << " " << c.col;
        EXPECT_TRUE(window_on_line(w, c.cursor_line));
        EXPECT_EQ(w->line_col, c.col);
        EXPECT_EQ(w->cursor_row, row);
    }
}

TEST_F(LineBreak, InABinaryFileRturnOnlyMovesOnButTheOthersInsert) {
    for (int16_t command : {RTURN, SPLIT_LINE, ADD_LINE}) {
        reset_editor_state();
        FileInfo* file = make_file({"abcdef", "z"});
        file->eol_mode = EOL_BINARY;
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, 3);
        run_command(w, command);
        EXPECT_EQ(file->line_count, command == RTURN ? 2 : 3) << command;
        EXPECT_TRUE(window_on_line(w, command == RTURN ? 2 : 1));
    }
}

TEST_F(LineBreak, TheWordWrapSplitSkipsTheBinaryTest) {
    FileInfo* file = make_file({"abcdef"});
    file->eol_mode = EOL_BINARY;
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 3);
    // line_break takes the kind of break from editor_status.command, so it must be set before a
    // direct call. With this value the line is split and the cursor follows to the new line, as
    // Rturn does in a text file.
    editor_status.command = WRAP_SPLIT; // beyond the table: word wrap calls the split itself
    EXPECT_EQ(line_break(w), 0);
    EXPECT_EQ(file_lines(file), (Lines{"abc", "def"}));
    EXPECT_TRUE(window_on_line(w, 2));
}

TEST_F(LineBreak, OtherWindowsKeepTheirLineNumbersAndOffsets) {
    FileInfo* file = make_file({"abcdef", "22", "333", "4444"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {1, 1, 3});
    WindowInfo *w = windows[0], *same = windows[1], *below = windows[2];
    place_cursor(w, 1, 2);
    ASSERT_EQ(run_command(w, RTURN), 0);
    EXPECT_TRUE(window_on_line(same, 1));
    EXPECT_TRUE(window_on_line(below, 3)); // now on the line that moved there, "22"
    EXPECT_EQ(std::string(below->current_line->text(), below->current_line->length()), "22");
    ASSERT_EQ(run_command(w, SPLIT_LINE), 0);
    EXPECT_TRUE(window_on_line(below, 3));
    ASSERT_EQ(run_command(w, DUPLICATE_LINE), 0);
    EXPECT_TRUE(window_on_line(below, 3));
    EXPECT_EQ(file_lines(file), (Lines{"ab", "", "", "cdef", "22", "333", "4444"}));
}

TEST_F(LineBreak, TheTailIsNeverLostForWantOfMemory) {
    const std::string tail(100, 't');
    FileInfo* file = make_file({"head" + tail});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 4);
    // The failure comes halfway, after the node was allocated. The line must still be whole and
    // the count still 1, so the old text may not be cut before the tail has its own memory.
    far_set_budget(64);                   // room for the new node, not for the tail
    EXPECT_EQ(run_command(w, RTURN), -1); // "out of memory"
    far_set_budget(0);
    EXPECT_EQ(file_lines(file), (Lines{"head" + tail}));
    EXPECT_EQ(file->line_count, 1);
    EXPECT_TRUE(window_on_line(w, 1));

    // With a budget of 1 the node itself cannot be allocated, so the command fails one step
    // earlier with the same result.
    far_set_budget(1);
    EXPECT_EQ(run_command(w, RTURN), -1);
    far_set_budget(0);
    EXPECT_EQ(file_lines(file), (Lines{"head" + tail}));
}

TEST_F(LineBreak, IndentForNewLine) {
    // Wrap modes 0 and 2 take the indentation from the text; mode 1 takes a margin and ignores the
    // blanks. A line counts as the first of a paragraph when the line above is empty or when there
    // is none, as for the single "y".
    struct Case {
        Lines lines;
        int line;
        int16_t wrap_mode;
        int16_t want;
    } cases[] = {
        {{"  a", "    b"}, 2, 0, 4},
        {{"  a", "    "}, 2, 0, 2},        // a blank line takes the indentation above it
        {{"  a", "", "   ", ""}, 4, 0, 2}, // over several
        {{"   ", ""}, 2, 0, 3},            // no line above is not blank: the top one counts
        {{"x", "y"}, 2, 1, 5},             // fixed margins, inside a paragraph: LeftMargin
        {{"", "y"}, 2, 1, 9},              // the first line of a paragraph: ParagraphMargin
        {{"y"}, 1, 1, 9},
        {{"  x", "    y"}, 2, 2, 4},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        // The margins 5 and 9 differ from the indentations in the table, so a result shows which
        // source it came from.
        mode_settings.LeftMargin = 5;
        mode_settings.ParagraphMargin = 9;
        FileInfo* file = make_file(c.lines);
        EXPECT_EQ(indent_for_new_line(line_at(file, c.line), c.wrap_mode), c.want)
            << c.line << " " << c.wrap_mode;
    }
}

TEST_F(LineBreak, IndentForNewLineLooksAtTheLoadedBuffer) {
    FileInfo* file = make_file({"x", "      y"});
    WindowInfo* w = make_window(file);
    mode_settings.LeftMargin = 5;
    mode_settings.ParagraphMargin = 9;
    place_cursor(w, 1, 0);
    load_line(w->current_line);
    EXPECT_EQ(indent_for_new_line(line_at(file, 2), 0), 0);
    EXPECT_EQ(indent_for_new_line(line_at(file, 2), 1), 5);
    editor_status.buffer_length = 0;
    EXPECT_EQ(indent_for_new_line(line_at(file, 2), 1), 9);
}

TEST_F(LineBreak, DuplicateLineCopiesTheLineBelowIt) {
    FileInfo* file = make_file({"abc", "z"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 1);
    // The typed "X" is still in the edit buffer when the command runs. It has to be stored first,
    // or the copy would be the old "abc".
    type_text(w, "X");
    EXPECT_EQ(run_command(w, DUPLICATE_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"aXbc", "aXbc", "z"}));
    EXPECT_TRUE(window_on_line(w, 1));
    EXPECT_EQ(w->line_col, 2);
    EXPECT_EQ(line_at(file, 2)->dirty(), 1);
    // The copy must own its text; with shared storage a change to one line would show up in the
    // other.
    EXPECT_NE(line_at(file, 1)->text(), line_at(file, 2)->text());

    place_cursor(w, 4, 0);
    EXPECT_EQ(run_command(w, DUPLICATE_LINE), -1);
    EXPECT_EQ(file->line_count, 3);
}

TEST_F(LineBreak, DuplicateLineWithoutMemoryChangesNothing) {
    FileInfo* file = make_file({std::string(200, 'a')});
    WindowInfo* w = make_window(file);
    // The copy needs 200 characters, more than the budget gives. The new line may not be linked in
    // or counted before its text is there.
    far_set_budget(100);
    EXPECT_EQ(run_command(w, DUPLICATE_LINE), -1); // "cannot duplicate line"
    far_set_budget(0);
    EXPECT_EQ(file->line_count, 1);
    EXPECT_EQ(file_lines(file), (Lines{std::string(200, 'a')}));
}

// A backup that cannot be written is warned of once; the edit goes on and no backup is tried
// again for the file.
TEST_F(LineBreak, AFailedBackupDoesNotStopTheCommands) {
    ScratchDir dir;
    struct Case {
        int16_t command;
        Lines after;
    };
    for (const Case& c : {Case{RTURN, {"abc", "def", "z"}}, Case{ADD_LINE, {"abcdef", "", "z"}},
                          Case{SPLIT_LINE, {"abc", "def", "z"}}, Case{DELETE_LINE, {"z"}}}) {
        reset_editor_state();
        mode_settings.Backups = 1;
        FileInfo* file = make_file({"abcdef", "z"});
        // BACKUP_DUE makes the first change write the backup, and the missing directory in the
        // name makes that fail.
        file->backed_up = BACKUP_DUE;
        std::strcpy(file->backup_name, "no-such-directory/test.bak");
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, 3);
        EXPECT_EQ(run_command(w, c.command), 0) << c.command;
        EXPECT_EQ(file_lines(file), c.after) << c.command;
        // The state moves from BACKUP_DUE to BACKUP_FAILED, which is what keeps later edits from
        // trying again. The command itself still returns 0.
        EXPECT_EQ(file->backed_up, BACKUP_FAILED) << c.command;
        EXPECT_EQ(file->modified, 1) << c.command;
    }
}
