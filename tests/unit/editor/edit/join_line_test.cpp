// JoinLine: the next line attached at the cursor.
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

// SetUp runs once per test, so tests that loop over cases reset the editor again inside the loop.
class Join : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

TEST_F(Join, AttachesTheNextLineAtTheCursor) {
    // Text from the cursor on is dropped before the next line is attached: column 2 gives "abXY",
    // column 0 leaves just "XY". Past the end the gap is filled with blanks, two of them for
    // column 8 on six characters.
    struct Case {
        int col;
        const char* result;
    } cases[] = {{2, "abXY"}, {6, "abcdefXY"}, {8, "abcdef  XY"}, {0, "XY"}};
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"abcdef", "XY", "z"});
        WindowInfo* w = make_window(file);
        place_cursor(w, 1, c.col);
        EXPECT_EQ(run_command(w, JOIN_LINE), 0);
        EXPECT_EQ(file_lines(file), (Lines{c.result, "z"})) << c.col;
        EXPECT_EQ(file->line_count, 2);
        EXPECT_TRUE(window_on_line(w, 1));
        EXPECT_EQ(w->line_col, c.col);
        EXPECT_EQ(file->undo_count, 1);
        // The undo entry holds the whole line from before the join, even at columns 6 and 8, where
        // nothing is cut off.
        EXPECT_EQ(std::string(file->undo_top->text(), file->undo_top->length()), "abcdef");
        EXPECT_EQ(line_at(file, 1)->dirty(), 1);
    }
}

TEST_F(Join, RefusesOnTheLastLinesAndForTooLongLines) {
    FileInfo* file = make_file({"a", "b"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 2, 0);
    EXPECT_EQ(run_command(w, JOIN_LINE), -1);
    place_cursor(w, 3, 0);
    EXPECT_EQ(run_command(w, JOIN_LINE), -1);
    EXPECT_EQ(file->undo_count, 0);

    struct Case {
        // The blanks count towards the length: 1000 + 39 and 1000 + 19 + 20 make 1039 and fit,
        // 1000 + 40 and 1000 + 20 + 20 make 1040 and are refused.
        int head, fill, next;
        int16_t result;
    } limits[] = {{1000, 0, 40, -1}, {1000, 0, 39, 0}, {1000, 20, 20, -1}, {1000, 19, 20, 0}};
    for (const Case& c : limits) {
        reset_editor_state();
        const Lines lines{std::string(c.head, 'a'), std::string(c.next, 'b')};
        FileInfo* f = make_file(lines);
        WindowInfo* v = make_window(f);
        place_cursor(v, 1, c.head + c.fill);
        EXPECT_EQ(run_command(v, JOIN_LINE), c.result); // "cannot combine lines"
        if (c.result != 0) {
            EXPECT_EQ(file_lines(f), lines);
            EXPECT_EQ(f->undo_count, 1); // the entry stays
        } else {
            EXPECT_EQ(file_lines(f)[0].size(), static_cast<size_t>(c.head + c.fill + c.next));
        }
    }
}

TEST_F(Join, OtherWindowsFollowTheRemovedLine) {
    FileInfo* file = make_file({"1", "22", "333", "4444"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {1, 2, 3});
    WindowInfo *w = windows[0], *on_it = windows[1], *below = windows[2];
    place_cursor(w, 1, 1);
    ASSERT_EQ(run_command(w, JOIN_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"122", "333", "4444"}));
    // Windows keep their line number, not their text: on_it goes from the removed "22" to "333",
    // below from "333" to "4444".
    EXPECT_TRUE(window_on_line(on_it, 2));
    EXPECT_TRUE(window_on_line(below, 3));
}

TEST_F(Join, RefusedThroughWordDeleteAndStreamDeleteChar) {
    const Lines lines{std::string(1000, 'a'), std::string(40, 'b')};
    for (int16_t command : {WORD_DELETE, STREAM_DELETE_CHAR}) {
        reset_editor_state();
        FileInfo* file = make_file(lines);
        WindowInfo* w = make_window(file);
        // At the end of the line both commands turn into a join, and 1000 + 40 is one over the
        // limit.
        place_cursor(w, 1, 1000);
        // WordDelete passes the refusal on; StreamDeleteChar never fails.
        EXPECT_EQ(run_command(w, command), command == WORD_DELETE ? -1 : 0);
        EXPECT_EQ(file_lines(file), lines);
        EXPECT_EQ(file->line_count, 2);
    }
}
