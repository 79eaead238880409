// Closing files: everything a file owns in far memory goes back, the others are renumbered.
#include "editor/screen/windows.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"
#include "editor/windows/window_close.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

class FileList : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        far_set_budget(1 << 20);
    }
    void TearDown() override { far_set_budget(0); }
};

TEST_F(FileList, ClosingTheLastWindowFreesLinesTextsAndUndoEntries) {
    size_t before = far_budget_left();
    FileInfo* file = make_file({"one", "", "three"});
    push_undo(file, "gone", 4);
    push_undo(file, "", 0);
    ASSERT_EQ(open_window(), 0);
    ASSERT_LT(far_budget_left(), before);
    close_window(editor_status.current_window);
    EXPECT_EQ(far_budget_left(), before);
    EXPECT_EQ(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.stop, 1);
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
    editor_status.current_file = nullptr;
    free_file(file);
    EXPECT_EQ(far_budget_left(), before);
}

TEST_F(FileList, ClosingAFileRenumbersAndMovesTheCurrentFile) {
    FileInfo* one = make_file({"1"}, "one");
    FileInfo* two = make_file({"2"}, "two");
    FileInfo* three = make_file({"3"}, "three");
    editor_status.current_file = two;
    close_file(two);
    EXPECT_EQ(editor_status.file_count, 2);
    EXPECT_EQ(one->file_number, 1);
    EXPECT_EQ(three->file_number, 2);
    EXPECT_EQ(one->next, three);
    EXPECT_EQ(three->prev, one);
    EXPECT_EQ(editor_status.current_file, one);
    close_file(one);
    EXPECT_EQ(editor_status.file_list, three);
    EXPECT_EQ(three->prev, nullptr);
    EXPECT_EQ(three->file_number, 1);
    EXPECT_EQ(editor_status.current_file, three);
}

TEST_F(FileList, ALineLeftInTheBufferIsForgotten) {
    FileInfo* file = make_file({"abc"});
    load_line(file->first_line);
    close_file(file);
    EXPECT_EQ(editor_status.buffer_loaded, 0);
}
