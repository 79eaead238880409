// The marked block follows lines inserted and deleted by the editing commands.
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/text/block_adjust.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

class BlockAdjust : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.IndentMode = 0;
    }

    // A line block over lines begin..end of a file of n lines "1", "2", ...
    WindowInfo* with_block(int n, int32_t begin, int32_t end) {
        std::vector<std::string> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back(std::to_string(i));
        file = make_file(lines);
        WindowInfo* w = make_window(file);
        editor_status.block_marked = 1;
        editor_status.marked_file = file;
        file->block_type = LINE;
        file->block_begin_line = begin;
        file->block_end_line = end;
        return w;
    }

    FileInfo* file = nullptr;
};

TEST_F(BlockAdjust, FollowsOneLineInsertedOrDeletedAtTheCursor) {
    struct Case {
        int32_t cursor;
        int32_t delta;
        int32_t begin, end; // afterwards
    } cases[] = {
        {2, +1, 6, 9},                // above the block: it moves
        {4, +1, 6, 9},                // on the line just above it: the new line goes in above
        {5, +1, 5, 8},                // inside: the numbers stay, the last line falls out
        {8, +1, 5, 8}, {9, +1, 5, 8}, // below
        {2, -1, 4, 7}, {5, -1, 5, 8},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        WindowInfo* w = with_block(10, 5, 8);
        place_cursor(w, c.cursor, 0);
        adjust_block_for_lines(w, c.delta);
        EXPECT_EQ(file->block_begin_line, c.begin) << c.cursor << " " << c.delta;
        EXPECT_EQ(file->block_end_line, c.end) << c.cursor << " " << c.delta;
        EXPECT_EQ(editor_status.block_marked, 1);
    }
}

TEST_F(BlockAdjust, DeletingLinesUntilTheBlockIsBeyondTheEndUnmarksIt) {
    WindowInfo* w = with_block(4, 3, 4);
    place_cursor(w, 3, 0);
    ASSERT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(file->block_begin_line, 3);
    EXPECT_EQ(file->block_end_line, 3); // cut to the line count
    ASSERT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(editor_status.block_marked, 0);
    EXPECT_EQ(editor_status.marked_file, nullptr);
    EXPECT_EQ(file->block_type, NO_BLOCK);
    EXPECT_EQ(file->display_state, REPAINT_ALL);
}

TEST_F(BlockAdjust, TheCommandsKeepTheBlockOnItsText) {
    struct Case {
        int16_t command;
        int32_t cursor;
        int col;
        int32_t begin, end;
    } cases[] = {
        {RTURN, 2, 0, 5, 7}, // the split line is above the block
        {RTURN, 3, 1, 5, 7},       {SPLIT_LINE, 3, 1, 5, 7},
        {ADD_LINE, 3, 0, 5, 7},    {DUPLICATE_LINE, 3, 0, 5, 7},
        {RTURN, 4, 1, 4, 6}, // inside the block
        {DELETE_LINE, 3, 0, 3, 5}, {JOIN_LINE, 3, 1, 3, 5},
        {BACK_SPACE, 4, 0, 3, 5}, // line 4 joins line 3
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.IndentMode = 0;
        WindowInfo* w = with_block(8, 4, 6);
        place_cursor(w, c.cursor, c.col);
        EXPECT_EQ(run_command(w, c.command), 0) << c.command;
        EXPECT_EQ(file->block_begin_line, c.begin) << c.command << " on line " << c.cursor;
        EXPECT_EQ(file->block_end_line, c.end) << c.command << " on line " << c.cursor;
    }
}

TEST_F(BlockAdjust, ABlockInAnotherFileStaysAsItIs) {
    WindowInfo* w = with_block(6, 4, 5);
    FileInfo* marked = file;
    FileInfo* other = make_file({"a", "b"});
    WindowInfo* v = make_window(other);
    ASSERT_EQ(run_command(v, RTURN), 0);
    EXPECT_EQ(marked->block_begin_line, 4);
    (void)w;
}
