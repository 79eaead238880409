// Editing commands with tab inflation on: columns are screen columns, lines are stored with
// their blanks compressed into tabs.
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class InflatedTabs : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.InflateTabs = 1;
        mode_settings.PTabSize = 8;
        mode_settings.IndentMode = 0;
    }
};

TEST_F(InflatedTabs, CommandsWorkOnScreenColumns) {
    struct Case {
        Lines lines;
        int line, col;
        int16_t command;
        const char* typed;
        Lines result;
    } cases[] = {
        {{"        a"}, 1, 9, 0, "b", {"\tab"}},           // the indent becomes a tab
        {{"\ta"}, 1, 4, 0, "x", {"    x\t a"}},            // typing inside a tab
        {{"ab", "\tc"}, 1, 2, JOIN_LINE, "", {"ab\t  c"}}, // the next line joins expanded
        {{"x", "\tb"}, 2, 0, BACK_SPACE, "-", {"x-\t b"}}, // joined, then expanded to type
        {{"\tabc"}, 1, 9, DELETE_CHAR, "", {"\tac"}},
        {{"a\tb c"}, 1, 1, WORD_DELETE, "", {"ab c"}},
        {{"\tabcdef"}, 1, 11, RTURN, "", {"\tabc", "def"}},
    };
    for (const Case& c : cases) {
        SetUp();
        FileInfo* file = make_file(c.lines);
        WindowInfo* w = make_window(file);
        place_cursor(w, c.line, c.col);
        if (c.command != 0) {
            EXPECT_EQ(run_command(w, c.command), 0);
        }
        type_text(w, c.typed);
        EXPECT_EQ(file_lines(file), c.result) << c.lines[0] << " at " << c.col;
    }
}

TEST_F(InflatedTabs, DelEndOfLineKeepsTheExpandedLineForUndo) {
    FileInfo* file = make_file({"\tabcdef"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 10);
    EXPECT_EQ(run_command(w, DEL_END_OF_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"\tab"}));
    EXPECT_EQ(std::string(file->undo_top->text(), file->undo_top->length()), "        abcdef");
}
