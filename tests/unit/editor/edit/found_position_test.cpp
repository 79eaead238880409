// Placing a window on a found position: rows kept where they can be, centring for far searches.
#include "editor/edit/found_position.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/editor_status.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

class FoundPosition : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        file = make_file(numbered_lines(100));
        window = make_window(file, 0, 10); // text rows 1..10, middle row 6
    }

    void put_cursor(int32_t n, int row) {
        window->current_line = line_at(file, n);
        window->line_number = n;
        window->cursor_row = static_cast<int16_t>(row);
        file->display_state = REPAINT_NONE;
    }

    void move_to(int32_t n, int column = 0) {
        move_to_found_line(window, line_at(file, n), n, column);
    }

    FileInfo* file = nullptr;
    WindowInfo* window = nullptr;
};
} // namespace

TEST_F(FoundPosition, RowsAndRepaints) {
    struct Case {
        int32_t from;
        int row;
        int32_t to;
        int want_row;
        int16_t want_repaint;
    } cases[] = {
        {20, 3, 23, 6, REPAINT_NONE},    // room below: the cursor moves down three rows
        {20, 3, 10, 3, REPAINT_CURRENT}, // above the first text row: the row is kept
        {20, 8, 50, 8, REPAINT_CURRENT}, // beyond the bottom row: the row is kept
        {20, 8, 15, 3, REPAINT_NONE},
        {20, 5, 2, 2, REPAINT_CURRENT}, // line 1 stays on the first text row
        {20, 5, 20, 5, REPAINT_NONE},
    };
    for (const Case& c : cases) {
        put_cursor(c.from, c.row);
        move_to(c.to);
        EXPECT_EQ(window->line_number, c.to);
        EXPECT_EQ(window->current_line, line_at(file, c.to));
        EXPECT_EQ(window->cursor_row, c.want_row) << c.from << " " << c.to;
        EXPECT_EQ(file->display_state, c.want_repaint) << c.from << " " << c.to;
    }
}

TEST_F(FoundPosition, FarSearchesCentreTheFoundLineOnTheEdgeRows) {
    struct Case {
        int16_t command;
        int row;
        int32_t to;
        int want_row;
    } cases[] = {
        {REPEAT_FIND_FORWARD1, 10, 50, 6},
        {REPEAT_FIND_BACKWARD1, 1, 5, 5}, // centred, but line 1 stays on the first row
        {REPEAT_FIND_BACKWARD1, 1, 10, 6},
        {DEFINE_DIFF, 10, 50, 6},
        {REPEAT_DIFF, 1, 5, 5},
        {DEFINE_SEARCH_AND_SEIZE, 10, 90, 6},
        {REPEAT_SEARCH_AND_SEIZE, 10, 90, 6},
        {REPEAT_FIND_FORWARD1, 8, 50, 8}, // not on an edge row: no centring
        {LINE_DOWN, 10, 50, 10},          // not a far search
    };
    for (const Case& c : cases) {
        put_cursor(30, c.row);
        editor_status.command = c.command;
        move_to(c.to);
        EXPECT_EQ(window->cursor_row, c.want_row) << c.command << " " << c.to;
        EXPECT_EQ(window->line_number, c.to);
    }
}

TEST_F(FoundPosition, ReplaceCentresOnlyInAVisibleWorkingWindow) {
    editor_status.command = REPLACE_STRING;
    put_cursor(30, 10);
    move_to(60);
    EXPECT_EQ(window->cursor_row, 6);
    put_cursor(30, 10);
    window->visible = 0;
    move_to(60);
    EXPECT_EQ(window->cursor_row, 10);
}

TEST_F(FoundPosition, TheColumnIsReachedWithSetColumn) {
    file = make_file({std::string(300, 'x')});
    window = make_window(file);
    move_to(1, 200);
    EXPECT_EQ(window->line_col, 200);
    EXPECT_EQ(window->cursor_col, window->start_col + 200 - window->first_col);
    EXPECT_LE(window->cursor_col, window->end_col);
    move_to(1, 5);
    EXPECT_EQ(window->line_col, 5);
    EXPECT_EQ(window->first_col, 0);
    EXPECT_EQ(window->cursor_col, 5);
}

TEST_F(FoundPosition, AVerticalWindowKeepsItsColumns) {
    file = make_file({"abc def"});
    window = make_window(file, 0, 23, 40, 79);
    move_to(1, 4);
    EXPECT_EQ(window->line_col, 4);
    EXPECT_EQ(window->first_col, 0);
    EXPECT_EQ(window->cursor_col, 44);
}
