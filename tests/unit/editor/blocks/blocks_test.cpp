// Blocks: marking, the block operations on the text model, number fields, the byte maps,
// the sort's comparison and the sort itself.
#include "common/function_codes.hpp"
#include "editor/blocks/block_core.hpp"
#include "editor/blocks/block_tabs.hpp"
#include "editor/blocks/block_transform.hpp"
#include "editor/blocks/mark_block.hpp"
#include "editor/blocks/number_field.hpp"
#include "editor/blocks/sort_box_block.hpp"
#include "editor/screen/window_invariants.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/text/text_invariants.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// One step of marking. A case hands its steps to extend_block in order, so the first sets the
// block's first point and each later one extends or converts what is there.
struct Mark {
    int16_t kind;
    int32_t line;
    int16_t col;
};

// The block as FileInfo stores it after marking: its kind and both corners, with the begin line
// never below the end line in the expected values. For a stream the begin column may be greater
// than the end column, because the two belong to different lines.
struct Corners {
    int16_t kind;
    int32_t begin_line;
    int16_t begin_col;
    int32_t end_line;
    int16_t end_col;
};

// Puts a "|" after every line, also the last. An empty file therefore gives "", one empty line
// gives "|", and blanks at the end of a line stay visible in a comparison.
std::string lines_text(const FileInfo* file) {
    std::string all;
    for (const std::string& line : file_lines(file))
        all += line + "|";
    return all;
}

// Reports the broken invariant itself and also returns the result, so a caller can wrap it in its
// own EXPECT_TRUE and add the name of the case. The failure is not fatal: the test goes on.
bool model_holds() {
    std::string problem;
    bool ok = check_text_invariants(problem);
    EXPECT_TRUE(ok) << problem;
    return ok;
}
} // namespace

TEST(BlockMarking, ExtendsExchangesAndChangesKind) {
    // Streams are ordered by line first and by column only within one line, boxes by line and
    // column separately. Marking (3, 8) then (6, 2) gives a box from (3, 2) to (6, 8), while a
    // stream from (2, 9) to (4, 1) keeps its columns until it becomes a box with columns 1 to 9. A
    // stream marked again on its begin line moves its begin and keeps its end.
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        Corners want;
    } cases[] = {
        {"line 10 then 5", {{LINE, 10, 4}, {LINE, 5, 2}}, {LINE, 5, 2, 10, 4}},
        {"box then line on the same corners", {{BOX, 2, 3}, {LINE, 6, 9}}, {LINE, 2, 3, 6, 9}},
        {"stream backwards on one line", {{STREAM, 5, 8}, {STREAM, 5, 3}}, {STREAM, 5, 3, 5, 8}},
        {"stream end column left of begin", {{STREAM, 2, 9}, {STREAM, 4, 1}}, {STREAM, 2, 9, 4, 1}},
        {"stream above its begin line", {{STREAM, 4, 5}, {STREAM, 2, 7}}, {STREAM, 2, 7, 4, 5}},
        {"stream on the begin line of a longer block",
         {{STREAM, 2, 5}, {STREAM, 4, 1}, {STREAM, 2, 9}},
         {STREAM, 2, 9, 4, 1}},
        {"box corner up and right", {{BOX, 5, 2}, {BOX, 3, 9}}, {BOX, 3, 2, 5, 9}},
        {"box corner up and left", {{BOX, 5, 6}, {BOX, 3, 1}}, {BOX, 3, 1, 5, 6}},
        {"box corner down and left: columns exchanged",
         {{BOX, 3, 8}, {BOX, 6, 2}},
         {BOX, 3, 2, 6, 8}},
        {"a stream turned into a box swaps its columns",
         {{STREAM, 2, 9}, {STREAM, 4, 1}, {BOX, 4, 1}},
         {BOX, 2, 1, 4, 9}},
    };
    for (const Case& c : cases) {
        // A zeroed FileInfo without lines or windows is enough here: extend_block is checked on
        // the block fields alone, and each case must start with no block left from the one before.
        FileInfo file{};
        for (const Mark& m : c.marks)
            extend_block(file, m.kind, m.line, m.col);
        Corners got{file.block_type, file.block_begin_line, file.block_begin_col,
                    file.block_end_line, file.block_end_col};
        EXPECT_EQ(got.kind, c.want.kind) << c.what;
        EXPECT_EQ(got.begin_line, c.want.begin_line) << c.what;
        EXPECT_EQ(got.begin_col, c.want.begin_col) << c.what;
        EXPECT_EQ(got.end_line, c.want.end_line) << c.what;
        EXPECT_EQ(got.end_col, c.want.end_col) << c.what;
    }
}

// Fixture for the tests that run editor commands. The state is global, so it is reset before each
// test; tests that loop over cases reset it again themselves, because SetUp runs once per test and
// not once per case.
class Blocks : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
    // Lifts the allocation limit even when a failed ASSERT left a test early with a limit still
    // set; otherwise the next tests would run short of memory.
    void TearDown() override { far_set_budget(0); }

    // Marks a block of kind from (l1, c1) to (l2, c2) in window's file.
    void mark(WindowInfo* w, int16_t kind, int32_t l1, int c1, int32_t l2, int c2) {
        // The block is made by running the marking command at both corners, not by setting fields,
        // so editor_status follows as it does in use. If a block is already marked in this file,
        // both commands extend or convert that one. An ASSERT that fails here leaves only this
        // helper, and the calling test continues.
        const int16_t command = kind == BOX ? MARK_BOX : kind == LINE ? MARK_LINE : MARK_STREAM;
        place_cursor(w, l1, c1);
        ASSERT_EQ(run_command(w, command), 0);
        place_cursor(w, l2, c2);
        ASSERT_EQ(run_command(w, command), 0);
    }
};

TEST_F(Blocks, MarkingInASecondFileIsRefused) {
    FileInfo* a = make_file({"one", "two"}, "a");
    WindowInfo* wa = make_window(a, 0, 11);
    FileInfo* b = make_file({"three"}, "b");
    WindowInfo* wb = make_window(b, 12, 23);
    mark(wa, LINE, 1, 0, 2, 0);
    // Only one file can hold the block. The refused command must also leave marked_file on the
    // first file, or later block commands would work on the wrong text.
    EXPECT_EQ(run_command(wb, MARK_LINE), -1);
    EXPECT_EQ(editor_status.marked_file, a);
    place_cursor(wa, 3, 0); // the end-of-file line
    EXPECT_EQ(run_command(wa, MARK_LINE), -1);
}

TEST_F(Blocks, ResolvingLowersTheEndOrForgetsTheBlock) {
    FileInfo* file = make_file({"a", "b", "c"});
    make_window(file);
    // The fields are set by hand because marking could not produce an end line of 9 in a file of
    // three lines. resolve_block has to cope with numbers that have outlived the lines they named.
    editor_status.block_marked = 1;
    editor_status.marked_file = file;
    file->block_type = LINE;
    file->block_begin_line = 2;
    file->block_end_line = 9;
    ASSERT_EQ(resolve_block(), 0);
    // The end is lowered to the last line, 9 to 3, and the two node pointers are then looked up
    // from the corrected numbers 2 and 3.
    EXPECT_EQ(file->block_end_line, 3);
    EXPECT_EQ(file->block_start, line_at(file, 2));
    EXPECT_EQ(file->block_end, line_at(file, 3));
    // A begin line past the last line leaves nothing to lower the end to: the block is dropped,
    // both in editor_status and in the file, and the caller gets -1.
    file->block_begin_line = 4;
    EXPECT_EQ(resolve_block(), -1);
    EXPECT_EQ(editor_status.block_marked, 0);
    EXPECT_EQ(file->block_type, NO_BLOCK);
}

TEST_F(Blocks, OperationsInOneFile) {
    const std::vector<std::string> text = {"abcdef", "ghijkl", "mnopqr", "stuvwx"};
    // Columns count from 0 and both ends are included, so the stream (1, 4) to (2, 1) is "ef" and
    // "gh". Moving it to (1, 1) first joins the rest into "abcdijkl" and then splits that after
    // "a", which gives "aef" and "ghbcdijkl". With the cursor inside the block a copy goes behind
    // it, and a move is refused with the text unchanged.
    struct Case {
        const char* what;
        int16_t kind;
        int32_t l1;
        int c1;
        int32_t l2;
        int c2;
        int16_t command;
        int32_t cursor_line;
        int cursor_col;
        int16_t result;
        const char* want;
    } cases[] = {
        {"line copy inside goes below", LINE, 1, 0, 2, 0, COPY_BLOCK, 2, 3, 0,
         "abcdef|ghijkl|abcdef|ghijkl|mnopqr|stuvwx|"},
        {"line move inside refused", LINE, 1, 0, 2, 0, MOVE_BLOCK, 1, 0, -1,
         "abcdef|ghijkl|mnopqr|stuvwx|"},
        {"line move below", LINE, 1, 0, 2, 0, MOVE_BLOCK, 4, 0, 0, "mnopqr|stuvwx|abcdef|ghijkl|"},
        {"line move above", LINE, 3, 0, 4, 0, MOVE_BLOCK, 1, 0, 0, "abcdef|mnopqr|stuvwx|ghijkl|"},
        {"line delete", LINE, 2, 0, 3, 0, DELETE_BLOCK, 1, 0, 0, "abcdef|stuvwx|"},
        {"stream copy", STREAM, 1, 4, 2, 1, COPY_BLOCK, 4, 2, 0,
         "abcdef|ghijkl|mnopqr|stef|ghuvwx|"},
        {"stream copy to the end of a line", STREAM, 1, 2, 2, 1, COPY_BLOCK, 3, 6, 0,
         "abcdef|ghijkl|mnopqrcdef|gh|stuvwx|"},
        {"stream copy inside goes after it", STREAM, 1, 4, 2, 1, COPY_BLOCK, 2, 0, 0,
         "abcdef|ghef|ghijkl|mnopqr|stuvwx|"},
        {"stream move elsewhere", STREAM, 1, 4, 2, 1, MOVE_BLOCK, 3, 3, 0,
         "abcdijkl|mnoef|ghpqr|stuvwx|"},
        {"stream move left on its first line", STREAM, 1, 4, 2, 1, MOVE_BLOCK, 1, 1, 0,
         "aef|ghbcdijkl|mnopqr|stuvwx|"},
        {"stream move right on its last line", STREAM, 1, 4, 2, 1, MOVE_BLOCK, 2, 4, 0,
         "abcdijef|ghkl|mnopqr|stuvwx|"},
        {"stream move inside refused", STREAM, 1, 4, 2, 1, MOVE_BLOCK, 2, 1, -1,
         "abcdef|ghijkl|mnopqr|stuvwx|"},
        {"stream delete", STREAM, 1, 4, 3, 1, DELETE_BLOCK, 4, 0, 0, "abcdopqr|stuvwx|"},
        {"one-line stream is a box", STREAM, 2, 1, 2, 2, COPY_BLOCK, 4, 6, 0,
         "abcdef|ghijkl|mnopqr|stuvwxhi|"},
        {"box copy appends lines", BOX, 2, 1, 4, 2, COPY_BLOCK, 4, 0, 0,
         "abcdef|ghijkl|mnopqr|histuvwx|no|tu|"},
        {"box move two columns left on its own lines", BOX, 2, 3, 3, 4, MOVE_BLOCK, 2, 1, 0,
         "abcdef|gjkhil|mpqnor|stuvwx|"},
        {"box move right of itself on its first line", BOX, 1, 1, 2, 2, MOVE_BLOCK, 1, 5, 0,
         "adebcf|gjkhil|mnopqr|stuvwx|"},
        {"box move down right of itself onto its own lines", BOX, 1, 1, 3, 2, MOVE_BLOCK, 2, 4, 0,
         "adef|gjbckl|mphiqr|stuvnowx|"},
        {"box move down left of itself onto its own lines", BOX, 1, 3, 3, 4, MOVE_BLOCK, 2, 1, 0,
         "abcf|gdehil|mjknor|spqtuvwx|"},
        {"box move into itself refused on any of its lines", BOX, 1, 1, 3, 3, MOVE_BLOCK, 3, 2, -1,
         "abcdef|ghijkl|mnopqr|stuvwx|"},
        {"box copy onto its own lines inside its columns", BOX, 1, 1, 2, 3, COPY_BLOCK, 2, 2, 0,
         "abcdef|ghbcdijkl|mnhijopqr|stuvwx|"},
        {"box copy left onto its own lower lines", BOX, 1, 3, 2, 4, COPY_BLOCK, 2, 0, 0,
         "abcdef|deghijkl|jkmnopqr|stuvwx|"},
        {"box overlay downwards over itself", BOX, 1, 0, 2, 1, OVERLAY_BLOCK, 2, 0, 0,
         "abcdef|abijkl|ghopqr|stuvwx|"},
        {"box swap", BOX, 1, 0, 2, 0, SWAP_BLOCK, 3, 3, 0, "pbcdef|vhijkl|mnoaqr|stugwx|"},
        {"box swap of overlapping rectangles refused", BOX, 1, 0, 2, 2, SWAP_BLOCK, 2, 1, -1,
         "abcdef|ghijkl|mnopqr|stuvwx|"},
        {"box delete", BOX, 2, 1, 3, 7, DELETE_BLOCK, 1, 0, 0, "abcdef|g|m|stuvwx|"},
        {"overlay of a line block refused", LINE, 1, 0, 1, 0, OVERLAY_BLOCK, 3, 0, -1,
         "abcdef|ghijkl|mnopqr|stuvwx|"},
    };
    for (const Case& c : cases) {
        // SetUp ran only once for the whole table, so each case needs its own reset to be free of
        // the block, windows and files of the previous one.
        reset_editor_state();
        FileInfo* file = make_file(text);
        WindowInfo* w = make_window(file);
        mark(w, c.kind, c.l1, c.c1, c.l2, c.c2);
        place_cursor(w, c.cursor_line, c.cursor_col);
        EXPECT_EQ(run_command(w, c.command), c.result) << c.what;
        EXPECT_EQ(lines_text(file), c.want) << c.what;
        EXPECT_TRUE(model_holds()) << c.what;
        std::string problem;
        // The windows are checked apart from the text, since an operation can leave correct lines
        // and still leave a window pointing at a node that was replaced or removed.
        EXPECT_TRUE(check_window_invariants(problem)) << c.what << ": " << problem;
    }
}

TEST_F(Blocks, OperationsBetweenTwoFiles) {
    // A box that reaches below the last line makes new lines, padded to the cursor's column: "bc"
    // goes into "34" as "3bc4" and "ef" becomes the new line " ef". A swap takes places that hold
    // no text as blanks, so the block's file gets "4 " and two blanks back and ends as "a4 " and
    // "d  ".
    struct Case {
        const char* what;
        int16_t kind;
        int16_t command;
        const char* want_a; // the block's file
        const char* want_b; // the cursor's, on line 2 column 1
    } cases[] = {
        {"line copy", LINE, COPY_BLOCK, "abc|def|ghi|", "12|abc|def|34|"},
        {"line move", LINE, MOVE_BLOCK, "ghi|", "12|abc|def|34|"},
        {"line kopy", LINE, KOPY_BLOCK, "abc|def|ghi|", "12|abc|def|34|"},
        {"stream copy", STREAM, COPY_BLOCK, "abc|def|ghi|", "12|3bc|def4|"},
        {"stream move", STREAM, MOVE_BLOCK, "a|ghi|", "12|3bc|def4|"},
        {"box copy", BOX, COPY_BLOCK, "abc|def|ghi|", "12|3bc4| ef|"},
        {"box move", BOX, MOVE_BLOCK, "a|d|ghi|", "12|3bc4| ef|"},
        {"box overlay", BOX, OVERLAY_BLOCK, "abc|def|ghi|", "12|3bc| ef|"},
        {"box swap", BOX, SWAP_BLOCK, "a4 |d  |ghi|", "12|3bc| ef|"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* a = make_file({"abc", "def", "ghi"}, "a");
        WindowInfo* wa = make_window(a, 0, 11);
        FileInfo* b = make_file({"12", "34"}, "b");
        WindowInfo* wb = make_window(b, 12, 23);
        if (c.kind == LINE)
            mark(wa, LINE, 1, 0, 2, 0);
        else
            mark(wa, c.kind, 1, 1, 2, 2);
        if (c.kind == LINE)
            place_cursor(wb, 1, 0);
        else
            place_cursor(wb, 2, 1);
        EXPECT_EQ(run_command(wb, c.command), 0) << c.what;
        EXPECT_EQ(lines_text(a), c.want_a) << c.what;
        EXPECT_EQ(lines_text(b), c.want_b) << c.what;
        // The counter is compared with a walk over the list, because operations that insert or
        // remove lines have to keep both in step, in the source file as well as in the
        // destination.
        EXPECT_EQ(a->line_count, static_cast<int32_t>(file_lines(a).size())) << c.what;
        EXPECT_EQ(b->line_count, static_cast<int32_t>(file_lines(b).size())) << c.what;
        EXPECT_EQ(b->modified, 1) << c.what;
        EXPECT_TRUE(model_holds()) << c.what;
        // Copy, move and swap end the marking, while kopy and overlay keep it so that the same
        // block can be used again.
        const bool kept = c.command == KOPY_BLOCK || c.command == OVERLAY_BLOCK;
        EXPECT_EQ(editor_status.block_marked, kept ? 1 : 0) << c.what;
    }
}

TEST_F(Blocks, KopyAboveALineBlockKeepsTheSameTextMarked) {
    FileInfo* file = make_file({"a", "b", "c", "d"});
    WindowInfo* w = make_window(file);
    mark(w, LINE, 3, 0, 4, 0);
    place_cursor(w, 1, 0);
    ASSERT_EQ(run_command(w, KOPY_BLOCK), 0);
    EXPECT_EQ(lines_text(file), "a|c|d|b|c|d|");
    // The copy put two lines above the block, so its numbers go from 3 and 4 to 5 and 6 and still
    // name the "c" and "d" that were marked. Without the shift the block would cover "b" and "c".
    EXPECT_EQ(file->block_begin_line, 5);
    EXPECT_EQ(file->block_end_line, 6);
    place_cursor(w, 6, 0); // below it: the numbers stay
    ASSERT_EQ(run_command(w, KOPY_BLOCK), 0);
    EXPECT_EQ(file->block_begin_line, 5);
    EXPECT_EQ(file->block_end_line, 6);
}

// A box moved down onto its own lines, one of them as long as a line may be: whatever step
// memory runs out at, no line and no undo entry is ever longer than that.
TEST_F(Blocks, BoxMovedDownOntoItsOwnLinesNeverPassesTheLongestWhenMemoryRunsOut) {
    const int max = display_info.max_line_length;
    bool moved = false;
    for (size_t budget = 0; budget < 64 * 1024 && !moved; budget += 16) {
        reset_editor_state();
        FileInfo* file =
            make_file({"abcdefghijkl", "abcdefghijkl", std::string(max, 'L'), "abcdefghijkl", "x"});
        WindowInfo* w = make_window(file);
        mark(w, BOX, 1, 0, 4, 7);
        place_cursor(w, 2, 10);
        far_set_budget(budget);
        moved = run_command(w, MOVE_BLOCK) == 0;
        far_set_budget(0);
        ASSERT_TRUE(model_holds()) << "budget " << budget;
        for (int n = 1; n <= file->line_count; ++n)
            ASSERT_LE(line_at(file, n)->length(), max) << "budget " << budget << ", line " << n;
        // The undo entries are measured as well, from undo_top up to but not including
        // undo_bottom, since a line saved halfway through the move could be too long even when the
        // file's own lines are not.
        for (const LineNode* e = file->undo_top; e != file->undo_bottom; e = e->next())
            ASSERT_LE(e->length(), max) << "budget " << budget << ", an undo entry";
    }
    EXPECT_TRUE(moved);
}

TEST_F(Blocks, LinesThatWouldPassTheLongestAreRefusedBeforeAnyChange) {
    // Ten characters or more added to this line make it too long. The box case would bring the
    // last destination line to 1030 + 12 = 1042. The stream moved left would leave a last line of
    // 3 + 13 + 1027 = 1043, and the one moved right a first line of 1020 + 27 + 10 = 1057.
    const std::string long_line(1030, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> text;
        int16_t kind;
        int32_t l1;
        int c1;
        int32_t l2;
        int c2;
        int16_t command;
        int32_t cursor_line;
        int cursor_col;
    } cases[] = {
        // Only the third destination line is long: the first two must stay as they are.
        {"box insertion measures every destination line",
         {"abcdefghijkl", "abcdefghijkl", "abcdefghijkl", "1", "2", long_line},
         BOX,
         1,
         0,
         3,
         11,
         COPY_BLOCK,
         4,
         0},
        {"stream move left on its first line grows its last line",
         {std::string(20, 'a'), long_line},
         STREAM,
         1,
         15,
         2,
         2,
         MOVE_BLOCK,
         1,
         2},
        {"stream move right on its last line grows its first line",
         {long_line, std::string(40, 'b')},
         STREAM,
         1,
         1020,
         2,
         2,
         MOVE_BLOCK,
         2,
         30},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(c.text);
        WindowInfo* w = make_window(file);
        mark(w, c.kind, c.l1, c.c1, c.l2, c.c2);
        place_cursor(w, c.cursor_line, c.cursor_col);
        // The text is kept for comparison because -1 alone is not enough: lengths must be measured
        // for all destination lines before the first is changed, or a refusal would leave the
        // operation half done.
        const std::string before = lines_text(file);
        EXPECT_EQ(run_command(w, c.command), -1) << c.what;
        EXPECT_EQ(lines_text(file), before) << c.what;
        EXPECT_TRUE(model_holds()) << c.what;
    }
}

TEST_F(Blocks, WindowsArePutBackOnTheirLineNumbers) {
    // A window on the end-of-file line of a file that a box copy lengthens.
    FileInfo* file = make_file({"ab", "cd"});
    std::vector<WindowInfo*> w = windows_on_lines(file, {1, 3});
    mark(w[0], BOX, 1, 0, 2, 1);
    place_cursor(w[0], 2, 2);
    ASSERT_EQ(run_command(w[0], COPY_BLOCK), 0);
    EXPECT_EQ(lines_text(file), "ab|cdab|  cd|");
    // Compares the window's node with its own line number and does not demand a particular line;
    // the next check keeps that number within the file.
    EXPECT_TRUE(window_on_line(w[1], w[1]->line_number));
    EXPECT_LE(w[1]->line_number, file->line_count);
    // Deleting every line leaves the windows on line 1 of the empty file.
    mark(w[0], LINE, 1, 0, 3, 0);
    ASSERT_EQ(run_command(w[0], DELETE_BLOCK), 0);
    EXPECT_EQ(file->line_count, 0);
    for (WindowInfo* window : w) {
        EXPECT_EQ(window->line_number, 1);
        EXPECT_EQ(window->current_line, file->first_line);
        EXPECT_EQ(window->line_offset, 0);
    }
    EXPECT_TRUE(model_holds());
}

TEST_F(Blocks, RunningOutOfMemoryKeepsTheModelWhole) {
    // Bytes in use now; the budget then allows `more` bytes beyond them.
    // Allocations from now on may take `more` bytes (at least 1: 0 means no limit).
    auto allow = [](size_t more) { far_set_budget(more > 0 ? more : 1); };
    std::vector<std::string> text;
    for (int i = 0; i < 40; ++i)
        text.push_back(std::string(100, static_cast<char>('a' + i % 26)));
    {
        FileInfo* file = make_file(text);
        WindowInfo* w = make_window(file);
        mark(w, LINE, 1, 0, 40, 0);
        place_cursor(w, 40, 0);
        // These 3200 bytes cannot hold the 4000 characters of the 40 copied lines, but they do
        // hold some of them, so the copy must stop partway through.
        allow(20 * 160);
        EXPECT_EQ(run_command(w, COPY_BLOCK), -1);
        far_set_budget(0);
        // A line copy that runs out of memory is not undone: the lines already inserted stay,
        // which is why the count may be anything between 40 and 80. What has to hold is that list,
        // count and links agree.
        EXPECT_GT(file->line_count, 40);
        EXPECT_LT(file->line_count, 80);
        EXPECT_TRUE(model_holds());
    }
    for (int16_t command : {MOVE_BLOCK, DELETE_BLOCK}) {
        reset_editor_state();
        FileInfo* a = make_file(text, "a");
        WindowInfo* wa = make_window(a, 0, 11);
        FileInfo* b = make_file({"xyz", "uvw"}, "b");
        WindowInfo* wb = make_window(b, 12, 23);
        mark(wa, STREAM, 2, 50, 5, 20);
        place_cursor(wb, 1, 1);
        const std::string before_a = lines_text(a);
        const std::string before_b = lines_text(b);
        allow(0);
        EXPECT_EQ(run_command(wb, command), -1) << command;
        far_set_budget(0);
        EXPECT_EQ(lines_text(a), before_a) << command;
        EXPECT_EQ(lines_text(b), before_b) << command;
        EXPECT_TRUE(model_holds());
    }
    {
        // A box copied to the end of a file needs a new line that cannot be had.
        reset_editor_state();
        FileInfo* file = make_file({"abc", "def"});
        WindowInfo* w = make_window(file);
        mark(w, BOX, 1, 0, 2, 1);
        place_cursor(w, 2, 3);
        allow(8); // enough for the changed line, not for a node
        EXPECT_EQ(run_command(w, COPY_BLOCK), -1);
        far_set_budget(0);
        // The first box line may already have been put in when the new line fails, so the text is
        // not compared. The count must still match the list, which means it may not be raised
        // before the node exists.
        EXPECT_EQ(file->line_count, static_cast<int32_t>(file_lines(file).size()));
        EXPECT_TRUE(model_holds());
    }
}

TEST(NumberField, ReadsSignedDecimalsAndWraps) {
    // Leading blanks and tabs are skipped, then one sign is taken, and reading ends at the first
    // character that is not a digit. "- 5" is 0 because a blank follows the sign. Values too large
    // keep their low 32 bits: 4294967297 is 2^32 + 1 and reads as 1.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+30", 30},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN},
        {"4294967297", 1},
        {"\t9", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_number(c.text), c.value) << c.text;
    // Signed overflow is undefined in C++, so a plain + could not be relied on for this result;
    // add_wrapping has to define it.
    EXPECT_EQ(add_wrapping(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(add_wrapping(-3, 5), 2);
}

TEST(NumberField, CutsNumbersToTheField) {
    // A number wider than its field loses digits on the side away from its alignment: 1000 in
    // three columns is "000" when aligned right and "100" when aligned left. The sign counts as a
    // character like the others, so -512 in two columns gives "12" or "-5".
    struct Case {
        int width;
        int32_t value;
        bool right;
        const char* field;
    } cases[] = {
        {3, 998, true, "998"}, {3, 1000, true, "000"}, {3, 1000, false, "100"},
        {4, 7, true, "   7"},  {4, 7, false, "7   "},  {3, -5, true, " -5"},
        {2, -512, true, "12"}, {2, -512, false, "-5"}, {11, INT_MIN, false, "-2147483648"},
    };
    for (const Case& c : cases) {
        char field[16] = {};
        format_number_field(field, c.width, c.value, c.right);
        // Exactly width characters are taken, so the check does not depend on the field being
        // ended by a NUL.
        EXPECT_EQ(std::string(field, c.width), c.field) << c.value << " " << c.width;
    }
}

TEST(BlockTransformMaps, ChangeOnlyTheirBytes) {
    // The inputs sit on the edges of the ranges: "{" follows "z", and "@" and "[" enclose the
    // capitals, so a range that is off by one shows. Case mapping touches ASCII letters only,
    // which is why 0x82 stays. Stripping the high bit clears 0x80: 0xE9 becomes 0x69, "i".
    struct Case {
        int16_t command;
        uint8_t in;
        uint8_t out;
    } cases[] = {
        {BLOCK_UPPER_CASE, 'a', 'A'},     {BLOCK_UPPER_CASE, 'z', 'Z'},
        {BLOCK_UPPER_CASE, 'A', 'A'},     {BLOCK_UPPER_CASE, 0x82, 0x82},
        {BLOCK_UPPER_CASE, '{', '{'},     {BLOCK_LOWER_CASE, 'Q', 'q'},
        {BLOCK_LOWER_CASE, '@', '@'},     {BLOCK_LOWER_CASE, '[', '['},
        {BLOCK_ROT13, 'a', 'n'},          {BLOCK_ROT13, 'm', 'z'},
        {BLOCK_ROT13, 'n', 'a'},          {BLOCK_ROT13, 'Z', 'M'},
        {BLOCK_ROT13, '5', '5'},          {BLOCK_FIX_UUE, ']', '|'},
        {BLOCK_FIX_UUE, 0xD5, '['},       {BLOCK_FIX_UUE, 0xE5, ']'},
        {BLOCK_FIX_UUE, '|', '|'},        {BLOCK_STRIP_HI_BIT, 0xE9, 'i'},
        {BLOCK_STRIP_HI_BIT, 0x7F, 0x7F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformed_byte(c.command, c.in), c.out) << c.command << " " << int(c.in);
    // Two shifts by 13 make a full turn of the 26 letters, so applying the map twice must give
    // back each of the 256 byte values, letters or not.
    for (int c = 0; c < 256; ++c) {
        uint8_t twice = transformed_byte(BLOCK_ROT13, transformed_byte(BLOCK_ROT13, c));
        EXPECT_EQ(twice, c);
    }
}

TEST_F(Blocks, TransformsChangeOnlyTheBlocksCharacters) {
    struct Case {
        int16_t kind;
        int32_t l1;
        int c1;
        int32_t l2;
        int c2;
        const char* want;
    } cases[] = {
        {BOX, 1, 2, 3, 5, "abCDEF|gh|ijKLMN|"}, // the short line is left alone
        {STREAM, 1, 4, 3, 1, "abcdEF|GH|IJklmn|"},
        {STREAM, 3, 1, 3, 3, "abcdef|gh|iJKLmn|"},
        {LINE, 2, 0, 3, 0, "abcdef|GH|IJKLMN|"},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"abcdef", "gh", "ijklmn"});
        WindowInfo* w = make_window(file);
        mark(w, c.kind, c.l1, c.c1, c.l2, c.c2);
        EXPECT_EQ(run_command(w, BLOCK_UPPER_CASE), 0);
        EXPECT_EQ(lines_text(file), c.want) << c.kind;
        // Transforms keep the block marked, so another one can be run on the same text.
        EXPECT_EQ(editor_status.block_marked, 1);
    }
}

TEST_F(Blocks, EmailReplyQuotesLinesThatFit) {
    // A line that already starts with ">" gets one more ">", any other gets "> ". The two long
    // lines are both 1038 characters, so they differ only in what would be added: two characters
    // are too many and one still fits.
    const std::string near_limit(1038, 'x');
    FileInfo* file =
        make_file({"text", ">quoted", "", near_limit, ">" + std::string(1037, 'y'), "end"});
    WindowInfo* w = make_window(file);
    mark(w, LINE, 1, 0, 6, 0);
    // Trimming is off so that the empty line, which becomes "> ", can be checked with its blank.
    mode_settings.TrimTrailingBlanks = 0;
    EXPECT_EQ(run_command(w, BLOCK_EMAIL_REPLY), 0);
    std::vector<std::string> lines = file_lines(file);
    EXPECT_EQ(lines[0], "> text");
    EXPECT_EQ(lines[1], ">>quoted");
    EXPECT_EQ(lines[2], "> ");
    EXPECT_EQ(lines[3], near_limit);         // 1038 + 2 is not below 1040
    EXPECT_EQ(lines[4].substr(0, 3), ">>y"); // 1038 + 1 is
    EXPECT_EQ(lines[5], "> end");            // a line left alone does not stop the rest
    // Quoting changes the line the window stands on, and the window must still point at the node
    // that now holds that line.
    EXPECT_TRUE(window_on_line(w, w->line_number));
    // Refused on other kinds.
    mark(w, BOX, 1, 0, 2, 1);
    EXPECT_EQ(run_command(w, BLOCK_EMAIL_REPLY), -1);
}

TEST_F(Blocks, TrimTrailingRestoresTheModeOnEveryPath) {
    FileInfo* file = make_file({"a  ", "b ", "c   "});
    WindowInfo* w = make_window(file);
    // The mode starts switched off and is checked after the refusal and after the success. The
    // command trims the block's lines although the user's setting says not to, and a setting left
    // on would go on trimming lines elsewhere.
    mode_settings.TrimTrailingBlanks = 0;
    mark(w, STREAM, 1, 0, 2, 0);
    EXPECT_EQ(run_command(w, BLOCK_TRIM_TRAILING), -1);
    EXPECT_EQ(mode_settings.TrimTrailingBlanks, 0);
    run_command(w, UN_MARK_BLOCK);
    mark(w, LINE, 1, 0, 2, 0);
    EXPECT_EQ(run_command(w, BLOCK_TRIM_TRAILING), 0);
    EXPECT_EQ(mode_settings.TrimTrailingBlanks, 0);
    EXPECT_EQ(lines_text(file), "a|b|c   |");
}

TEST_F(Blocks, BlockTabCommands) {
    mode_settings.PTabSize = 8;
    // Each line tests one limit at a tab size of 8: tabs at the start and inside, blanks before
    // and between words, blanks inside quotes, and a line whose two tabs would carry it from 1035
    // to columns 1040 and 1048.
    FileInfo* file =
        make_file({"\tx\ty", std::string(16, ' ') + "word" + std::string(8, ' ') + "w2",
                   "a \"      \"        b", std::string(1035, 'z') + "\t\t"});
    WindowInfo* w = make_window(file);
    mark(w, BOX, 1, 0, 2, 0);
    EXPECT_EQ(run_command(w, BLOCK_EXPAND_TABS), -1);
    mark(w, LINE, 1, 0, 4, 0);
    EXPECT_EQ(run_command(w, BLOCK_EXPAND_TABS), 0);
    std::vector<std::string> lines = file_lines(file);
    EXPECT_EQ(lines[0], "        x       y");
    EXPECT_EQ(lines[3], std::string(1035, 'z') + "\t\t"); // left unexpanded, not cut
    EXPECT_EQ(run_command(w, BLOCK_INDENT_TABS), 0);
    lines = file_lines(file);
    // Only the blanks before the first word become tabs here, 16 blanks to two tabs; the eight
    // between the words are left for the compress command.
    EXPECT_EQ(lines[1], "\t\tword" + std::string(8, ' ') + "w2");
    EXPECT_EQ(lines[2], "a \"      \"        b");
    EXPECT_EQ(run_command(w, BLOCK_COMPRESS_TABS), 0);
    lines = file_lines(file);
    EXPECT_EQ(lines[0], "\tx\ty");
    // "word" ends before column 20 and "w2" starts at 28. A tab reaches the stop at 24, and the
    // remaining four columns do not fill another stop, so they stay blanks.
    EXPECT_EQ(lines[1], "\t\tword\t    w2");
    EXPECT_EQ(lines[2], "a \"      \"        b"); // after a quote nothing changes
    EXPECT_TRUE(model_holds());
}

namespace {
// Builds a key over the columns b to e, both included. Direction 1 sorts ascending and 2
// descending, and ignore_case selects which weight table of the configuration is used.
SortKey key_of(int b, int e, int16_t direction, bool ignore_case) {
    return {b, e, direction,
            ignore_case ? configuration.sort_order.CaseIgnore : configuration.sort_order.CaseMatch};
}

// Passes lengths along with the characters, so a NUL inside a line is compared as a character and
// does not end the line.
int compare(const SortKey& key, const std::string& x, const std::string& p) {
    return compare_keys(key, x.data(), static_cast<int>(x.size()), p.data(),
                        static_cast<int>(p.size()));
}

// Only the sign of a comparison has a meaning, so its size is dropped before it is checked.
int sign(int v) {
    return (v > 0) - (v < 0);
}
} // namespace

TEST(BoxSortComparison, FollowsTheKeyRules) {
    // The weight tables come from the global configuration, so the state is reset before the first
    // key is built.
    reset_editor_state();
    // The key covers columns 2 to 4. A line of two characters has no key and goes before one that
    // has; two such lines are equal. "xxab" ends inside the key and goes before "xxabc". Text
    // after column 4 is never looked at, and direction 2 turns round each of these results, the
    // missing keys included.
    struct Case {
        const char* what;
        std::string x;
        std::string p;
        int16_t direction;
        bool ignore_case;
        int want; // the sign
    } cases[] = {
        {"neither has a key", "ab", "a", 1, false, 0},
        {"no key sorts first", "ab", "abcd", 1, false, -1},
        {"no key sorts last descending", "ab", "abcd", 2, false, 1},
        {"pivot without a key", "abcd", "a", 1, false, 1},
        {"both reach the right column: equal", "xxabcdzz", "xxabcdqqqq", 1, false, 0},
        {"a line ending in the box sorts first", "xxab", "xxabc", 1, false, -1},
        {"the same, descending", "xxab", "xxabc", 2, false, 1},
        {"weights decide", "xxb", "xxa", 1, false, 1},
        {"weights decide, descending", "xxb", "xxa", 2, false, -1},
        {"case matched: B before a", "xxB", "xxa", 1, false, -1},
        {"case ignored: equal", "xxABC", "xxabc", 1, true, 0},
        {"accents ignored", "xx\x82", "xxe", 1, true, 0},
        {"grave weighs as apostrophe", "xx`", "xx'", 1, false, 0},
        {"high bytes by their weight", "xx\xff", "xx~", 1, false, 1},
    };
    for (const Case& c : cases) {
        SortKey key = key_of(2, 4, c.direction, c.ignore_case);
        EXPECT_EQ(sign(compare(key, c.x, c.p)), c.want) << c.what;
    }
}

class BoxSort : public ::testing::TestWithParam<int> {};

namespace {
// Makes lines such as "012:000007". The digits after the colon, columns 4 to 9, are the sort key;
// those before it number the lines, so that lines with equal keys can be told apart and a change
// in their order shows.
std::vector<std::string> pattern_lines(int pattern, int n, std::mt19937& random) {
    std::vector<std::string> lines;
    char buffer[32];
    for (int i = 0; i < n; ++i) {
        int k = 0;
        switch (pattern) {
        case 0:
            k = i;
            break; // sorted
        case 1:
            k = n - i;
            break; // reversed
        case 2:
            k = 7;
            break; // equal
        case 3:
            k = static_cast<int>(random() % 50);
            break; // random, many equal
        default:
            k = i < n / 2 ? i : n - i;
            break; // organ pipe
        }
        std::snprintf(buffer, sizeof buffer, "%03d:%06d", i % 1000, k);
        lines.push_back(buffer);
        if (pattern == 3 && i % 7 == 0)
            lines.back().resize(2); // keyless lines
    }
    return lines;
}
} // namespace

TEST(BoxSortOrder, MatchesAStableSort) {
    // The seed is fixed, so a failing case comes back on the next run.
    std::mt19937 random(16);
    for (int n : {0, 1, 2, 25, 26, 27, 1000})
        for (int pattern = 0; pattern < 5; ++pattern)
            for (int16_t direction : {int16_t{1}, int16_t{2}}) {
                reset_editor_state();
                std::vector<std::string> lines = pattern_lines(pattern, n, random);
                FileInfo* file = make_file({"head"});
                // Each node is put directly behind "head", so the loop runs backwards to leave the
                // lines in the order 0 to n - 1.
                for (int i = n - 1; i >= 0; --i) {
                    int16_t status = 0;
                    LineNode* node = new_text_node(lines[i].data(), lines[i].size(), status);
                    // Alternating flags show whether a line's dirty mark travels with it. A sort
                    // that moved only the text would leave the marks behind in their old places.
                    node->set_dirty(static_cast<int16_t>(i % 2));
                    append_line(file, file->first_line, node);
                    ++file->line_count;
                }
                SortKey key = key_of(4, 9, direction, false);
                struct Item {
                    std::string text;
                    int16_t dirty;
                };
                std::vector<Item> want;
                for (int i = 0; i < n; ++i)
                    want.push_back({lines[i], static_cast<int16_t>(i % 2)});
                // The expected order uses the same comparison, so this checks the sorting and not
                // the key rules. Because the reference is stable, sort_lines must also keep lines
                // with equal keys in their original order, in both directions.
                std::stable_sort(want.begin(), want.end(), [&](const Item& x, const Item& y) {
                    return compare(key, x.text, y.text) < 0;
                });
                // Lines 2.. sorted, the head line before them stays.
                sort_lines(file, file->first_line, n, key);
                std::string what = std::to_string(n) + " lines, pattern " +
                                   std::to_string(pattern) + ", direction " +
                                   std::to_string(direction);
                ASSERT_TRUE(model_holds()) << what;
                LineNode* node = file->first_line;
                EXPECT_EQ(std::string(node->text(), node->length()), "head") << what;
                node = node->next();
                for (int i = 0; i < n; ++i, node = node->next()) {
                    ASSERT_EQ(std::string(node->text(), node->length()), want[i].text)
                        << what << " " << i;
                    ASSERT_EQ(node->dirty(), want[i].dirty) << what << " " << i;
                }
                // Exactly n nodes may follow the head; a sentinel here shows that no line was
                // lost, doubled or linked in a circle.
                EXPECT_TRUE(is_sentinel(node)) << what;
                // From the start of the file: first_line follows.
                sort_lines(file, nullptr, n + 1, key);
                EXPECT_TRUE(model_holds()) << what;
                EXPECT_EQ(file->first_line->prev(), nullptr) << what;
            }
}

TEST(BoxSortOrder, OrganPipeKeysStayNearNLogN) {
    reset_editor_state();
    // Keys that rise to the middle and fall again are a classic bad case for quicksorts that pick
    // their pivot by position. Here n log2 n is about 780,000, so the bound is near 4.7 million,
    // while a quadratic sort would need on the order of a billion comparisons.
    const int n = 50000;
    FileInfo* file = make_file({});
    char buffer[16];
    for (int i = 0; i < n; ++i) {
        int k = i < n / 2 ? i : n - i;
        std::snprintf(buffer, sizeof buffer, "%07d", k);
        int16_t status = 0;
        LineNode* node = new_text_node(buffer, 7, status);
        append_line(file, file->last_line, node);
        ++file->line_count;
    }
    int64_t comparisons = sort_lines(file, nullptr, n, key_of(0, 6, 1, false));
    const double n_log_n = n * std::log2(static_cast<double>(n));
    EXPECT_LT(comparisons, 6 * n_log_n);
    EXPECT_TRUE(model_holds());
    LineNode* node = file->first_line;
    // Compares the n - 1 pairs of neighbours, so next() never reaches the sentinel. All keys are
    // seven digits wide, which makes byte order the same as numeric order.
    for (int i = 1; i < n; ++i, node = node->next())
        ASSERT_LE(std::memcmp(node->text(), node->next()->text(), 7), 0) << i;
}

namespace {
// A line together with its dirty mark. The defaulted comparison lets whole files be compared as
// vectors, so two results match only if text, marks and order all agree.
struct SortedLine {
    std::string text;
    int16_t dirty;
    bool operator==(const SortedLine&) const = default;
};

// Unlike lines_text, this keeps the dirty marks. A node may have a null text pointer, and
// std::string must not be built from one, so an empty literal takes its place.
std::vector<SortedLine> sorted_lines(const FileInfo* file) {
    std::vector<SortedLine> out;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
        out.push_back(
            {std::string(n->text() == nullptr ? "" : n->text(), static_cast<size_t>(n->length())),
             n->dirty()});
    return out;
}

// Marks every third line as dirty. Two files built from the same lines get the same marks, which
// makes their sorted results comparable.
FileInfo* file_with_dirty(const std::vector<std::string>& lines) {
    FileInfo* file = make_file(lines);
    int i = 0;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
        n->set_dirty(++i % 3 == 0 ? 1 : 0);
    return file;
}

// Lines over a small alphabet whose letters share weights (case, accents, grave and
// apostrophe, the tab under inflation, NUL and the end of a line), of lengths around the box, some
// sharing a long start so that the key array needs more than its first eight columns.
std::vector<std::string> random_sort_lines(std::mt19937& random, int n, int reach) {
    // The length is given because the alphabet ends in a NUL, which a plain literal would drop.
    static const std::string alphabet("aAbB eE\x82`'\t0\xff\0", 14); // NUL weighs 0
    std::vector<std::string> lines;
    const std::string common(static_cast<size_t>(random() % 20), 'q');
    for (int i = 0; i < n; ++i) {
        std::string line = random() % 3 == 0 ? common : "";
        // The length is drawn from 0 to reach and applied at the end, so the shared start is cut
        // when it is longer than that. This gives empty lines, and lines that are nothing but a
        // piece of the common start.
        size_t length = random() % static_cast<unsigned>(reach + 1);
        while (line.size() < length)
            line += alphabet[random() % alphabet.size()];
        line.resize(length);
        lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(BoxSortOrder, KeyArrayMatchesTheListSort) {
    std::mt19937 random(28);
    for (int round = 0; round < 400; ++round) {
        reset_editor_state();
        const int b = static_cast<int>(random() % 6);
        // The widths lie on both sides of 8 and 16, so keys that just fill a group of eight
        // columns and keys that go one past it both occur.
        static const int widths[] = {1, 3, 7, 8, 9, 16, 17, 30};
        const int e = b + widths[random() % 8] - 1;
        const auto direction = static_cast<int16_t>(1 + random() % 2);
        const bool ignore_case = random() % 2 == 0;
        mode_settings.InflateTabs = random() % 4 == 0 ? 1 : 0;
        mode_settings.PTabSize = 4;
        // The first 40 rounds use 0 to 39 lines in turn, so the small sizes are certain to be
        // covered; the later ones are random, up to 299.
        const int n = round < 40 ? round : static_cast<int>(random() % 300);
        // Lines reach up to four characters past the right column, so some end before the key,
        // some inside it and some beyond it.
        std::vector<std::string> lines = random_sort_lines(random, n, e + 4);
        const int skip = n > 3 ? static_cast<int>(random() % 3) : 0; // lines before the range
        // With more than three lines, up to two before the range and at most one after it are left
        // out. The comparison of the whole files then also shows whether a sort touched lines
        // outside its range.
        const int count = n - skip - (n > 3 ? static_cast<int>(random() % 2) : 0);
        const SortKey key = key_of(b, e, direction, ignore_case);
        FileInfo* by_list = file_with_dirty(lines);
        FileInfo* by_keys = file_with_dirty(lines);
        // The list sort serves as the reference. The line passed is the one before the range, or
        // null when the range starts at the first line.
        sort_lines_in_list(by_list, skip == 0 ? nullptr : line_at(by_list, skip), count, key);
        sort_lines(by_keys, skip == 0 ? nullptr : line_at(by_keys, skip), count, key);
        const std::string what = "round " + std::to_string(round) + ": columns " +
                                 std::to_string(b) + "-" + std::to_string(e) + ", direction " +
                                 std::to_string(direction) + ", " + std::to_string(count) +
                                 " lines after " + std::to_string(skip);
        ASSERT_EQ(sorted_lines(by_keys), sorted_lines(by_list)) << what;
        ASSERT_TRUE(model_holds()) << what;
    }
}

TEST(BoxSortOrder, WithoutRoomForTheKeysTheListIsSorted) {
    reset_editor_state();
    std::mt19937 random(6);
    std::vector<std::string> lines = random_sort_lines(random, 500, 14);
    const SortKey key = key_of(2, 11, 1, true);
    FileInfo* want = file_with_dirty(lines);
    sort_lines_in_list(want, nullptr, 500, key);
    FileInfo* file = file_with_dirty(lines);
    // One byte less than the key entries of 500 lines take, so the key array cannot be had.
    // sort_lines must then still sort, with the same result as the list sort. The reference was
    // made before the limit was set.
    far_set_budget(500 * KEY_ENTRY_SIZE - 1); // the list sort allocates nothing
    sort_lines(file, nullptr, 500, key);
    far_set_budget(0);
    EXPECT_EQ(sorted_lines(file), sorted_lines(want));
    EXPECT_TRUE(model_holds());
}

// The windows inside the range learn their nodes from the sort, the others keep theirs, and a
// window on the end-of-file line goes to the last line, as after any block command.
TEST_F(Blocks, SortingPutsEveryWindowOnTheNodeOfItsLine) {
    struct Case {
        int32_t begin;
        int32_t end;
    } cases[] = {{2, 4}, {3, 3}, {1, 5}, {4, 5}};
    for (const Case& c : cases) {
        reset_editor_state();
        // The lines differ in length, so reordering them changes the offsets of the lines after
        // them and a stale line_offset shows.
        FileInfo* file = make_file({"eeee", "d", "ccc", "bb", "aaaaa"});
        const int32_t at[] = {1, 3, 5, 6};
        std::vector<WindowInfo*> windows;
        for (int i = 0; i < 4; ++i) {
            windows.push_back(make_window(file, 6 * i, 6 * i + 5));
            place_cursor(windows.back(), at[i], 0);
        }
        mark(windows[0], BOX, c.begin, 0, c.end, 0);
        // Marking moved the cursor of this window to the end of the block, so it goes back to its
        // own line before the sort.
        place_cursor(windows[0], at[0], 0);
        // The command asks for a key while it runs, so the answer has to be waiting before it
        // starts.
        ASSERT_TRUE(use_test_keys("\"a\""));
        ASSERT_EQ(run_command(windows[0], SORT_BOX_BLOCK), 0);
        const std::string what = "lines " + std::to_string(c.begin) + "-" + std::to_string(c.end);
        std::string problem;
        EXPECT_TRUE(check_window_invariants(problem)) << what << ": " << problem;
        for (int i = 0; i < 4; ++i) {
            const int32_t line = at[i] > file->line_count ? file->line_count : at[i];
            EXPECT_EQ(windows[i]->line_number, line) << what;
            EXPECT_EQ(windows[i]->current_line, line_at(file, line)) << what << ", window " << i;
            int64_t offset = 0;
            for (int32_t n = 1; n < line; ++n)
                offset += line_at(file, n)->length();
            EXPECT_EQ(windows[i]->line_offset, offset) << what << ", window " << i;
        }
    }
}

TEST_F(Blocks, UnderTabInflationColumnsAreDisplayColumns) {
    mode_settings.InflateTabs = 1;
    mode_settings.PTabSize = 4;
    // "a\tbc": a at column 0, the tab covers 1-3, b at 4, c at 5.
    FileInfo* file = make_file({"a\tbc", "abcdef"});
    WindowInfo* w = make_window(file);
    mark(w, BOX, 1, 4, 2, 4);
    EXPECT_EQ(run_command(w, BLOCK_UPPER_CASE), 0);
    EXPECT_EQ(lines_text(file), "a\tBc|abcdEf|");
    // The sort's keys are the columns of the expanded lines: at column 1 the tab's blank
    // weighs less than "b".
    SortKey key = key_of(1, 1, 1, false);
    sort_lines(file, nullptr, 2, key);
    EXPECT_EQ(lines_text(file), "a\tBc|abcdEf|");
    // The first sort finds the lines already in order and moves nothing, as it would if the keys
    // were equal. Only the swap in descending order shows that column 1 really differs.
    key = key_of(1, 1, 2, false);
    sort_lines(file, nullptr, 2, key);
    EXPECT_EQ(lines_text(file), "abcdEf|a\tBc|");
}

TEST_F(Blocks, BlockToFileRefusesAFileOpenInPart) {
    ScratchDir dir;
    write_file("part.txt", "the start\nthe unloaded rest\n");
    FileInfo* part = make_file({"the start"}, "part.txt");
    part->loaded_in_part = 1;
    // The loaded text is "the start" and its line end, ten bytes. The rest is only on disk, so
    // writing over the file would lose text the editor has not read.
    part->unloaded_offset = 10;
    FileInfo* file = make_file({"block line"}, "f.txt");
    WindowInfo* w = make_window(file);
    mark(w, LINE, 1, 0, 1, 0);
    // Both answers to the question about the existing file must be refused, and the file on disk
    // must stay byte for byte the same.
    for (const char* answer : {"o", "a"}) {
        ASSERT_TRUE(use_test_keys(std::string("\"part.txt\" enter \"") + answer + "\""));
        EXPECT_EQ(run_command(w, BLOCK_TO_FILE), -1) << answer;
        EXPECT_EQ(read_file("part.txt"), "the start\nthe unloaded rest\n") << answer;
    }
    // Another name is written.
    ASSERT_TRUE(use_test_keys("\"new.txt\" enter"));
    EXPECT_EQ(run_command(w, BLOCK_TO_FILE), 0);
    EXPECT_EQ(read_file("new.txt"), "block line\r\n");
    EXPECT_EQ(editor_status.block_marked, 1);
}

TEST_F(Blocks, AStreamCutDownToOneLineKeepsItsColumnsInOrder) {
    FileInfo* file = make_file({"abcdefgh", "ijklmnop", "qr"});
    WindowInfo* w = make_window(file);
    // The begin column 5 is greater than the end column 1, which is right for a stream over two
    // lines.
    mark(w, STREAM, 2, 5, 3, 1);
    place_cursor(w, 3, 0);
    ASSERT_EQ(run_command(w, DELETE_LINE), 0);
    EXPECT_EQ(file->block_begin_line, 2);
    EXPECT_EQ(file->block_end_line, 2);
    EXPECT_EQ(file->block_begin_col, 1);
    EXPECT_EQ(file->block_end_col, 5);
    place_cursor(w, 1, 0);
    ASSERT_EQ(run_command(w, COPY_BLOCK), 0);
    EXPECT_EQ(lines_text(file), "jklmnabcdefgh|ijklmnop|");
}
