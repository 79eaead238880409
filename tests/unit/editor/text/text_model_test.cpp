// The text model: the line buffer, the undo stack, set_column and adjust_windows.
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

// Exercises the text model through its global state and the doubly linked line list of a file. A
// line is edited by load_line, changes to editor_status.line_buffer and buffer_length, then
// store_line, which writes the buffer back to the node. The window tests change the list by hand
// and then call adjust_windows, so that the other windows on the file catch up. The width tests
// depend on the tab modes and the file encoding, which are set before measuring. SetUp resets the
// shared state, and loops that need a clean start for each case reset it again.
class TextModel : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};

// The list of an empty file still has one node, which is both first_line and last_line. line_count
// leaves that sentinel out, hence 0.
TEST_F(TextModel, EmptyFileIsOnlyTheSentinel) {
    FileInfo* file = make_file({});
    EXPECT_EQ(file->first_line, file->last_line);
    EXPECT_EQ(file->line_count, 0);
    EXPECT_TRUE(is_sentinel(file->first_line));
}

TEST_F(TextModel, StoringAnEmptyBufferLeavesNoText) {
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    // Setting the length to 0 is enough to empty the line, since the buffer's contents count only
    // up to buffer_length.
    editor_status.buffer_length = 0;
    ASSERT_EQ(store_line(w->current_line, w, 1), 0);
    EXPECT_EQ(w->current_line->text(), nullptr);
    EXPECT_EQ(w->current_line->length(), 0);
    EXPECT_EQ(file->modified, 1);
    // A second round trip starts from a node whose text is already null: loading and storing it
    // must work and must not give it a text block.
    load_line(w->current_line);
    ASSERT_EQ(store_line(w->current_line, w, 1), 0);
    EXPECT_EQ(w->current_line->text(), nullptr);
}

// Without inflation just trailing blanks go, so "ab\t" keeps its tab. With inflation tabs count as
// blank too, and "ab \t " shrinks to "ab". The command field does no more than choose the last
// argument of store_line: 56 passes 0, which keeps "ab  " whole.
TEST_F(TextModel, TrimmingFollowsTheModes) {
    struct Case {
        const char* text;
        int16_t inflate;
        int16_t command;
        const char* stored;
    } cases[] = {
        {"ab  ", 0, 0, "ab"},   {"   ", 0, 0, ""},       {"ab\t", 0, 0, "ab\t"},
        {"ab \t ", 1, 0, "ab"}, {"ab  ", 0, 56, "ab  "}, // DeleteLine stores untrimmed
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.InflateTabs = c.inflate;
        FileInfo* file = make_file({c.text});
        WindowInfo* w = make_window(file);
        load_line(w->current_line);
        // DeleteLine's store asks for no trim.
        ASSERT_EQ(store_line(w->current_line, w, c.command == 56 ? 0 : 1), 0);
        EXPECT_EQ(file_lines(file)[0], c.stored) << c.text;
    }
}

TEST_F(TextModel, StoreFailsWithoutMemoryAndKeepsTheOldText) {
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    editor_status.line_buffer[3] = 'd';
    editor_status.buffer_length = 4;
    // A budget of 1 makes the store run out of memory, and 0 lifts the limit again. It has to be
    // lifted before the later store, which is expected to succeed.
    far_set_budget(1);
    EXPECT_EQ(store_line(w->current_line, w, 0), -1);
    far_set_budget(0);
    EXPECT_EQ(std::string(w->current_line->text(), w->current_line->length()), "abc");
    // The edit stays in the buffer: a later store keeps it.
    EXPECT_EQ(editor_status.buffer_loaded, 1);
    // The node still holds "abc" at this point, yet file_lines already reports the edit that was
    // waiting in the buffer.
    EXPECT_EQ(file_lines(file)[0], "abcd");
    EXPECT_EQ(store_line(w->current_line, w, 0), 0);
    EXPECT_EQ(std::string(w->current_line->text(), w->current_line->length()), "abcd");
}

// Texts "0" to "200" make 201 pushes at a depth of 200, so "0" is dropped and "1" is the oldest
// left. undo_bottom is an end node and not an entry: the oldest entry is its prev.
TEST_F(TextModel, UndoStackDropsTheOldestAtTheDepth) {
    FileInfo* file = make_file({});
    mode_settings.UndoDepth = 200;
    for (int i = 0; i < 201; ++i) {
        std::string text = std::to_string(i);
        push_undo(file, text.data(), static_cast<int16_t>(text.size()));
    }
    EXPECT_EQ(file->undo_count, 200);
    EXPECT_EQ(std::string(file->undo_top->text(), file->undo_top->length()), "200");
    EXPECT_EQ(std::string(file->undo_bottom->prev()->text(), file->undo_bottom->prev()->length()),
              "1");
}

// The second argument is the wanted line column and the third the wanted screen column, which
// decides whether the window scrolls. In the vertical window, 40 columns wide, screen column 90
// lies beyond 79, so the cursor stops at 79 and first_col becomes 50 - 39 = 11. The 2000 case is
// first cut to 1039, then 1039 - 79 gives 960.
TEST_F(TextModel, SetColumnKeepsTheInvariants) {
    struct Case {
        int start, end, first, a, b;
        int want_line_col, want_first, want_cursor;
    } cases[] = {
        {0, 79, 0, 5, 5, 5, 0, 5},             // plain move
        {0, 79, 0, 100, 100, 100, 21, 79},     // past the right edge scrolls
        {0, 79, 30, 10, -20, 10, 10, 0},       // left of the first column scrolls back
        {0, 79, 0, -3, -3, 0, 0, 0},           // negative column
        {0, 79, 0, 2000, 2000, 1039, 960, 79}, // at most 1039
        {40, 79, 0, 50, 90, 50, 11, 79},       // a vertical window
    };
    for (const Case& c : cases) {
        FileInfo* file = make_file({"x"});
        WindowInfo* w = make_window(file, 0, 23, c.start, c.end);
        w->first_col = static_cast<int16_t>(c.first);
        EXPECT_EQ(set_column(w, c.a, c.b), c.want_line_col);
        EXPECT_EQ(w->line_col, c.want_line_col);
        EXPECT_EQ(w->first_col, c.want_first) << c.a << " " << c.b;
        EXPECT_EQ(w->cursor_col, c.want_cursor);
        // This relation ties the three columns together for any window position: in the vertical
        // case 40 + 50 - 11 = 79.
        EXPECT_EQ(w->cursor_col, w->start_col + w->line_col - w->first_col);
    }
}

TEST_F(TextModel, AdjustWindowsKeepsOtherWindowsOnTheirText) {
    FileInfo* file = make_file({"1", "2", "3", "4", "5"});
    WindowInfo* a = make_window(file, 0, 11);
    WindowInfo* b = make_window(file, 12, 23);
    // b on line 4, a deletes line 2 (above b).
    b->current_line = line_at(file, 4);
    b->line_number = 4;
    b->line_offset = 3;
    a->current_line = line_at(file, 2);
    a->line_number = 2;
    LineNode* gone = a->current_line;
    // The node is unlinked and line_count lowered by hand before adjust_windows runs, because that
    // call is told only how many lines came or went, here -1. Window a must already stand on a
    // line that remains.
    gone->prev()->set_next(gone->next());
    gone->next()->set_prev(gone->prev());
    a->current_line = gone->next();
    file->line_count = 4;
    adjust_windows(a, -1);
    EXPECT_EQ(b->line_number, 4);
    EXPECT_EQ(std::string(b->current_line->text(), 1), "5"); // the text that moved there
    EXPECT_EQ(b->line_offset, 4);
    EXPECT_EQ(file->display_state, REPAINT_OTHERS);
    // The unlinked node can no longer be reached from the file's list, so the test frees its text
    // and then the node itself.
    far_free(gone->text());
    far_free(gone);
}

TEST_F(TextModel, WindowOnEndOfFileStaysThereWhenLastLinesGo) {
    FileInfo* file = make_file({"1", "2", "3"});
    WindowInfo* a = make_window(file, 0, 11);
    WindowInfo* b = make_window(file, 12, 23);
    b->current_line = file->last_line;
    // The sentinel's line number is line_count + 1: 4 with three lines, and 2 once two of them are
    // gone.
    b->line_number = 4;
    a->current_line = line_at(file, 2);
    a->line_number = 2;
    // lines 2 and 3 deleted
    LineNode* one = line_at(file, 1);
    LineNode* gone = one->next();
    one->set_next(file->last_line);
    file->last_line->set_prev(one);
    a->current_line = file->last_line;
    file->line_count = 1;
    adjust_windows(a, -2);
    EXPECT_EQ(b->line_number, 2);
    EXPECT_EQ(b->current_line, file->last_line);
    // Only the outer links were changed, so the removed nodes still lead by next() to the
    // sentinel, where the loop stops because the file still uses that node. The next pointer is
    // read before the node is freed.
    for (LineNode* n = gone; n != file->last_line;) {
        LineNode* next = n->next();
        far_free(n->text());
        far_free(n);
        n = next;
    }
}

// Bytes from 128 up count as parts of words, and so does the underscore, while the control
// character 1 separates. The cast to uint8_t keeps 128 and 255 from being taken for negative
// values.
TEST_F(TextModel, WordSeparators) {
    for (int c : {int(' '), int('.'), int(','), int('('), int('\t'), 1, int('-')})
        EXPECT_EQ(is_word_separator(static_cast<uint8_t>(c)), 1) << c;
    for (int c : {int('a'), int('Z'), int('5'), int('_'), 128, 255})
        EXPECT_EQ(is_word_separator(static_cast<uint8_t>(c)), 0) << c;
}

// Without inflation the tab is one column and is not blank: 4 columns in all, with a leading width
// of 1. With inflation it runs from column 1 to the stop at 8, so the leading width is 8 and the
// two letters make 10.
TEST_F(TextModel, WidthsFollowTabInflation) {
    const char text[] = " \tab";
    EXPECT_EQ(display_width(text, 4), 4);
    EXPECT_EQ(leading_width(text, 4), 1);
    EXPECT_EQ(is_blank_text(" \t", 2), 0);
    mode_settings.InflateTabs = 1;
    EXPECT_EQ(display_width(text, 4), 10);
    EXPECT_EQ(leading_width(text, 4), 8);
    EXPECT_EQ(is_blank_text(" \t", 2), 1);
    EXPECT_EQ(display_width(nullptr, 0), 0);
}

// In a UTF-8 file a width counts cells: a character one or two, a mark none, a byte that
// starts no sequence one; tabs still go to their stops.
TEST_F(TextModel, WidthsCountCellsInAUtf8File) {
    // The last field is the width of the same bytes in code page 437, one column a byte apart from
    // tabs. A tab can hide the difference: the wide character takes 2 columns or 3, but the tab
    // ends at 8 either way, and x makes 9.
    struct Case {
        const char* text;
        int16_t inflate;
        int width;
        int leading;
        int cp437_width;
    } cases[] = {
        {"Caf\xC3\xA9", 0, 4, 0, 5},
        {"e\xCC\x81t\xC3\xA9", 0, 3, 0, 6},       // e and a combining acute, t, é
        {"\xE6\x97\xA5\xE6\x9C\xAC", 0, 4, 0, 6}, // two wide characters
        {"  \xE4\xB8\xAD x", 0, 6, 2, 7},
        {"\xE4\xB8\xAD\tx", 1, 9, 0, 9},            // 中 to the stop at 8, then x
        {"\xC3\xA9\xC3\xA9\xC3\xA9\t", 1, 8, 0, 8}, // three é, the tab to 8
        {"\x80\xFF"
         "a",
         0, 3, 0, 3}, // raw bytes: a cell each
        {"\t \xC3\xA9", 1, 10, 9, 11},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.InflateTabs = c.inflate;
        mode_settings.PTabSize = 8;
        FileInfo* file = make_file({});
        const int n = static_cast<int>(std::strlen(c.text));
        EXPECT_EQ(display_width(c.text, n), c.cp437_width) << c.text << " in code page 437";
        // display_width takes no file argument, so changing the encoding of the one open file is
        // what switches the count from bytes to cells.
        file->encoding = ENCODING_UTF8;
        EXPECT_EQ(display_width(c.text, n), c.width) << c.text;
        EXPECT_EQ(leading_width(c.text, n), c.leading) << c.text;
    }
}
