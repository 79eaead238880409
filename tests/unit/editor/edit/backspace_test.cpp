// BackSpace: deleting left of the cursor, un-indenting, and joining to the line above.
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class Backspace : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.IndentMode = 0;
    }
};

TEST_F(Backspace, DeletesOrUnindents) {
    struct Case {
        int16_t indent_mode;
        Lines lines; // the cursor is on the last line
        int col;
        const char* result;
        int want_col;
    } cases[] = {
        {0, {"abc"}, 2, "ac", 1},
        {0, {"abc"}, 3, "ab", 2},
        {0, {"abc"}, 5, "abc", 4}, // in the blank space after the text
        {1, {"    y", "        x"}, 8, "    x", 4},
        {1, {"  y", "", "    ", "      x"}, 6, "  x", 2}, // blank lines above are passed over
        {1, {"    y", "        x"}, 7, "       x", 6},    // not at the indentation: one
        {1, {"        y", "    x"}, 4, "   x", 3},        // no line above is indented less
        {1, {"  z", "      "}, 8, "   ", 2}, // a blank line: cut to the new column plus one
        {0, {"\xe9\xe9"}, 1, "\xe9", 0},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.IndentMode = c.indent_mode;
        FileInfo* file = make_file(c.lines);
        WindowInfo* w = make_window(file);
        const int last = static_cast<int>(c.lines.size());
        place_cursor(w, last, c.col);
        EXPECT_EQ(run_command(w, BACK_SPACE), 0);
        EXPECT_EQ(file_lines(file)[last - 1], c.result) << c.lines.back() << " at " << c.col;
        EXPECT_EQ(w->line_col, c.want_col) << c.lines.back() << " at " << c.col;
        EXPECT_EQ(file->modified, 1);
        EXPECT_EQ(line_at(file, last)->dirty(), 1);
    }
}

TEST_F(Backspace, InColumnZeroJoinsTheLineAbove) {
    FileInfo* file = make_file({"ab", "cd", "ef", "gh"});
    std::vector<WindowInfo*> windows = windows_on_lines(file, {2, 2, 4});
    WindowInfo *w = windows[0], *on_removed = windows[1], *below = windows[2];
    const int row = w->cursor_row;
    EXPECT_EQ(run_command(w, BACK_SPACE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"abcd", "ef", "gh"}));
    EXPECT_EQ(file->line_count, 3);
    EXPECT_TRUE(window_on_line(w, 1));
    EXPECT_EQ(w->line_col, 2);
    EXPECT_EQ(w->cursor_row, row - 1);
    // The joined line is still in the buffer.
    EXPECT_EQ(editor_status.buffer_loaded, 1);
    EXPECT_EQ(editor_status.buffer_node, line_at(file, 1));
    EXPECT_EQ(file->undo_count, 1);
    EXPECT_EQ(std::string(file->undo_top->text(), file->undo_top->length()), "cd");
    // The window on the removed line goes to the line after it; the one below keeps its
    // number and shows the text that moved up to it.
    EXPECT_TRUE(window_on_line(on_removed, 2));
    EXPECT_TRUE(window_on_line(below, 4));
    EXPECT_TRUE(is_sentinel(below->current_line));
}

TEST_F(Backspace, RefusesInLineOneOnTheEndOfFileLineAndForTooLongLines) {
    FileInfo* file = make_file({"ab", "cd"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 0);
    EXPECT_EQ(run_command(w, BACK_SPACE), -1);
    place_cursor(w, 3, 0);
    EXPECT_EQ(run_command(w, BACK_SPACE), -1);
    EXPECT_EQ(file_lines(file), (Lines{"ab", "cd"}));
    EXPECT_EQ(file->modified, 0);

    struct Case {
        int above, line;
        int16_t result;
    } limits[] = {{1000, 38, -1}, {1000, 37, 0}}; // the two lengths plus 2 must stay below 1040
    for (const Case& c : limits) {
        reset_editor_state();
        const Lines lines{std::string(c.above, 'a'), std::string(c.line, 'b')};
        FileInfo* f = make_file(lines);
        WindowInfo* v = make_window(f);
        place_cursor(v, 2, 0);
        EXPECT_EQ(run_command(v, BACK_SPACE), c.result); // "cannot combine lines"
        EXPECT_EQ(f->line_count, c.result == 0 ? 1 : 2);
        if (c.result != 0) {
            EXPECT_EQ(file_lines(f), lines);
        }
    }
}
