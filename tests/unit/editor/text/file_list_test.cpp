// Closing files: everything a file owns in far memory goes back, the others are renumbered.
#include "editor/screen/windows.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"
#include "editor/windows/window_close.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks what closing files and stopping the editor give back to far memory, and how they leave
// the file list. The memory tests note far_budget_left(), build files, take them down through a
// window, close_file, free_file or terminate_editor, and compare the budget with the note. The
// note has to come before the first allocation it is to cover. The tests share the global
// editor_status and the budget, so SetUp sets both afresh.
class FileList : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        far_set_budget(1 << 20);
    }
    void TearDown() override { far_set_budget(0); }
};

TEST_F(FileList, ClosingTheLastWindowOfAFileFreesLinesTextsAndUndoEntries) {
    // A second file with a window keeps the editor running when the other one closes. It is made
    // before the budget is noted, so its own memory does not count.
    make_window(make_file({"stays"}, "stays"));
    size_t before = far_budget_left();
    FileInfo* file = make_file({"one", "", "three"});
    push_undo(file, "gone", 4);
    push_undo(file, "", 0);
    ASSERT_EQ(open_window(), 0); // the window on "stays" is hidden behind it
    // Without this, the equality after closing would also hold if the file had never been charged
    // to the budget.
    ASSERT_LT(far_budget_left(), before);
    close_window(editor_status.current_window);
    EXPECT_EQ(far_budget_left(), before);
    ASSERT_NE(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.file_list->next, nullptr);
    EXPECT_EQ(editor_status.stop, 0);
}

TEST_F(FileList, ClosingTheLastWindowOfAllLeavesTheMemoryToTheExit) {
    size_t before = far_budget_left();
    FileInfo* file = make_file({"one", "", "three"});
    push_undo(file, "gone", 4);
    ASSERT_EQ(open_window(), 0);
    close_window(editor_status.current_window);
    EXPECT_EQ(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.file_count, 0);
    // No other window is left here, so closing it asks the editor to stop. The list is emptied in
    // either build; only the budget depends on KWE_LEAK_CHECKED.
    EXPECT_EQ(editor_status.stop, 1);
#ifdef KWE_LEAK_CHECKED
    EXPECT_EQ(far_budget_left(), before) << "the leak checker sees everything freed";
#else
    EXPECT_LT(far_budget_left(), before) << "nothing is freed one by one";
#endif
}

// A loaded file's lines point into its load block; some were edited, one moved to another
// file. Closing it leaves the moved lines whole; the block goes with the last of them.
TEST_F(FileList, ALoadedFileGoesWholeAndTheLinesItGaveAwayStay) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 1; i <= 2000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    write_file("in", bytes);
    size_t before = far_budget_left();
    auto* loaded = new FileInfo{};
    int16_t mode = TEXT_MODE;
    ASSERT_EQ(load_file("in", loaded, mode, 0), 0);
    FileInfo* other = make_file({"other"}, "other");
    ASSERT_EQ(set_line_text(loaded, line_at(loaded, 3), "changed", 7), 0);
    push_undo(loaded, "gone", 4);
    // Lines count from 1 and both ends belong to the range: 19 - 10 + 1 = 10 lines, the number
    // both counts change by.
    LineNode* first = line_at(loaded, 10);
    LineNode* last = line_at(loaded, 19);
    unlink_lines(loaded, first, last);
    loaded->line_count -= 10;
    link_lines_after(other, other->first_line, first, last);
    other->line_count += 10;
    // Kept because the node itself is gone after close_file(other); from then on the pointer only
    // serves to look up the block.
    const char* text = first->text();
    // This file was never linked into the editor's list, so it is freed directly, while the listed
    // one goes through close_file.
    free_file(loaded);
    const char* begin = nullptr;
    const char* end = nullptr;
    EXPECT_TRUE(far_shared_bounds(text, begin, end)) << "the moved lines keep the block";
    std::vector<std::string> want = {"other"};
    for (int i = 10; i <= 19; ++i)
        want.push_back("line " + std::to_string(i));
    EXPECT_EQ(file_lines(other), want);
    // A line made now may take a record the closed file gave back.
    int16_t status = 0;
    LineNode* fresh = new_text_node("fresh", 5, status);
    ASSERT_NE(fresh, nullptr);
    append_line(other, other->first_line, fresh);
    ++other->line_count;
    // It was appended right after "other", so it stands at index 1, ahead of the ten moved lines.
    EXPECT_EQ(file_lines(other)[1], "fresh");
    close_file(other);
    EXPECT_FALSE(far_shared_bounds(text, begin, end)) << "gone with its last part";
    EXPECT_EQ(far_budget_left(), before);
}

TEST_F(FileList, StoppingTheEditorFreesEveryFileAndWindow) {
    size_t before = far_budget_left();
    FileInfo* one = make_file({"one", "", "three"}, "one");
    push_undo(one, "gone", 4);
    make_window(one, 0, 11);
    FileInfo* two = make_file({"two"}, "two");
    make_window(two, 12, 23);
    load_line(two->first_line);
    terminate_editor();
    EXPECT_EQ(far_budget_left(), before);
    EXPECT_EQ(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.window_list, nullptr);
    EXPECT_EQ(editor_status.buffer_loaded, 0);
}

TEST_F(FileList, AFileThatWasNeverLinkedIsFreedWhole) {
    size_t before = far_budget_left();
    FileInfo* file = make_file({"a", "b"});
    // Unlink it again, as an open that failed before linking would have it.
    editor_status.file_list = nullptr;
    // Both pointers are cleared so that the editor state no longer refers to the file about to be
    // freed.
    editor_status.current_file = nullptr;
    free_file(file);
    EXPECT_EQ(far_budget_left(), before);
}

TEST_F(FileList, ClosingAFileRenumbersAndMovesTheCurrentFile) {
    FileInfo* one = make_file({"1"}, "one");
    FileInfo* two = make_file({"2"}, "two");
    FileInfo* three = make_file({"3"}, "three");
    editor_status.current_file = two;
    // The current file is the one closed: its predecessor takes over, and the third file moves
    // from number 3 to 2.
    close_file(two);
    EXPECT_EQ(editor_status.file_count, 2);
    EXPECT_EQ(one->file_number, 1);
    EXPECT_EQ(three->file_number, 2);
    EXPECT_EQ(one->next, three);
    EXPECT_EQ(three->prev, one);
    EXPECT_EQ(editor_status.current_file, one);
    // The head has no predecessor, so the next file becomes current as well as head, and its
    // number drops from 2 to 1.
    close_file(one);
    EXPECT_EQ(editor_status.file_list, three);
    EXPECT_EQ(three->prev, nullptr);
    EXPECT_EQ(three->file_number, 1);
    EXPECT_EQ(editor_status.current_file, three);
}

TEST_F(FileList, ALineLeftInTheBufferIsForgotten) {
    FileInfo* file = make_file({"abc"});
    // The buffer now stands for a line that closing frees, so the loaded flag must not outlive the
    // file.
    load_line(file->first_line);
    close_file(file);
    EXPECT_EQ(editor_status.buffer_loaded, 0);
}
