// Cursor movement and scrolling: every command on the window records, sync mode included.
#include "editor/display/video.hpp"

#include "editor/screen/paint.hpp"

#include "editor/screen/window_invariants.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// Sends cursor and scroll commands through run_command against small files built in memory, then
// compares the window record with the expected line, row, column and repaint request. A test
// builds a file, opens one or more windows on it, sets the cursor with place, runs a command and
// checks the result, mostly ending with expect_invariants. The tests share the global records
// editor_status and mode_settings, so table loops reset them before each case that builds a new
// file. Mode settings have to be made after that reset, and place has to come after the window's
// first_col is set. The last tests compare synchronised windows with windows moved one at a time,
// and run long seeded random sequences.
int16_t run(int16_t command, WindowInfo* window) {
    // The command goes into the global status record as well as into the call, so code that reads
    // either one sees the same value.
    editor_status.command = command;
    return run_command(command, window);
}

// Line n holds the text "line n", counted from 1, so a test can tell from the text which node it
// has. A count of 0 gives an empty list and so a file with just its end-of-file line.
std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// Puts the cursor on line n at screen row row, keeping line_offset in step.
void place(WindowInfo* w, int32_t n, int row, int line_col = 0) {
    w->current_line = line_at(w->file, n);
    w->line_number = n;
    w->line_offset = 0;
    for (LineNode* node = w->file->first_line; node != w->current_line; node = node->next())
        w->line_offset += node->length();
    w->cursor_row = static_cast<int16_t>(row);
    // The screen column is worked out from the first_col the window has at this moment: line
    // column 959 with first_col 900 lands 59 columns right of start_col. A test that wants a
    // scrolled view therefore sets first_col before calling place.
    set_column(w, line_col, w->start_col + line_col - w->first_col);
    // Clearing the repaint request last means that whatever a test finds in display_state
    // afterwards was asked for by the command, not by this setup.
    w->file->display_state = REPAINT_NONE;
}

// The invariants of every window, with line_offset and line_number checked against the file.
void expect_invariants() {
    // The checker fills in the text of the first argument when it finds a fault, and the
    // expectation prints it. A failure here is recorded but does not stop the test.
    std::string problem;
    EXPECT_TRUE(check_window_invariants(problem)) << problem;
}

// Joins the characters of one screen row and drops their attributes. The full width is kept,
// trailing blanks too, so a caller compares a prefix and not the whole string.
std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells[row])
        text += static_cast<char>(cell.character);
    return text;
}

// Gives each test a fresh editor state. SetUp runs once per test, so a test that loops over cases
// has to call reset_editor_state itself to keep one case from leaking into the next.
class Movement : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};
} // namespace

TEST_F(Movement, LineDownOnTheEndOfFileLineMovesTheViewUntilItIsOnTheFirstRow) {
    FileInfo* file = make_file({"a", "b", "c"});
    WindowInfo* w = make_window(file); // full screen
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run(LINE_DOWN, w), 0);
    EXPECT_EQ(w->line_number, 4);
    EXPECT_EQ(w->cursor_row, 4);
    for (int row = 3; row >= 1; --row) {
        // Reset on each pass, so that the repaint request checked below belongs to this scroll and
        // not to the one before.
        file->display_state = REPAINT_NONE;
        EXPECT_EQ(run(LINE_DOWN, w), -1);
        EXPECT_EQ(w->cursor_row, row);
        EXPECT_EQ(w->line_number, 4);
        EXPECT_EQ(file->display_state, REPAINT_CURRENT);
        expect_invariants();
    }
    // With the end-of-file line already on row 1 there is nothing left to scroll, so the command
    // changes neither the row nor the repaint request.
    file->display_state = REPAINT_NONE;
    EXPECT_EQ(run(LINE_DOWN, w), -1);
    EXPECT_EQ(w->cursor_row, 1);
    EXPECT_EQ(file->display_state, REPAINT_NONE);
}

TEST_F(Movement, VerticalMoves) {
    struct Case {
        int16_t command;
        // Text lines in the file; the end-of-file line comes on top, so 30 lines allow line
        // numbers up to 31.
        int lines;
        int32_t line;
        int row;
        int16_t want_status;
        int32_t want_line;
        int want_row;
        int16_t want_repaint;
    } cases[] = {
        // Header on row 0, text rows 1..10: page_lines 9, the middle row 6. A view moved by
        // one line asks for no repaint: its rows were moved on the screen (paint tests).
        {LINE_DOWN, 50, 10, 10, 0, 11, 10, REPAINT_NONE}, // on the bottom row the rows move
        {LINE_DOWN, 50, 5, 5, 0, 6, 6, REPAINT_NONE},     // two lines repainted
        {LINE_UP, 50, 6, 6, 0, 5, 5, REPAINT_NONE},
        {LINE_UP, 50, 8, 1, 0, 7, 1, REPAINT_NONE},
        {LINE_UP, 50, 1, 1, -1, 1, 1, REPAINT_NONE},
        {BOT_OF_SCREEN, 5, 3, 3, 0, 5, 5, REPAINT_NONE}, // the last line, not the end-of-file line
        {BOT_OF_SCREEN, 5, 6, 6, 0, 5, 5, REPAINT_NONE}, // from the end-of-file line: up one line
        {BOT_OF_SCREEN, 40, 20, 4, 0, 26, 10, REPAINT_NONE},
        {BOT_OF_SCREEN, 0, 1, 1, 0, 1, 1, REPAINT_NONE},
        {TOP_OF_SCREEN, 5, 5, 5, 0, 1, 1, REPAINT_NONE},
        {TOP_OF_SCREEN, 40, 26, 10, 0, 17, 1, REPAINT_NONE},
        {TOP_OF_FILE, 100, 60, 5, 0, 5, 5, REPAINT_CURRENT}, // line 1 on the first row
        {TOP_OF_FILE, 100, 60, 1, 0, 1, 1, REPAINT_CURRENT},
        {TOP_OF_FILE, 100, 5, 5, 0, 5, 5, REPAINT_NONE},     // line 1 already there
        {END_OF_FILE, 100, 1, 1, 0, 92, 1, REPAINT_CURRENT}, // line 101 lands on row 10
        {END_OF_FILE, 100, 50, 4, 0, 95, 4, REPAINT_CURRENT},
        {END_OF_FILE, 100, 91, 1, 0, 92, 1, REPAINT_CURRENT}, // the end was just below
        {END_OF_FILE, 100, 92, 1, 0, 92, 1, REPAINT_NONE},    // already on the bottom row
        {END_OF_FILE, 100, 95, 2, 0, 95, 2, REPAINT_NONE},
        {END_OF_FILE, 3, 1, 1, 0, 1, 1, REPAINT_NONE}, // a file shorter than the window
        {END_OF_FILE, 0, 1, 1, 0, 1, 1, REPAINT_NONE},
        {SCREEN_DOWN, 30, 1, 1, 0, 10, 1, REPAINT_CURRENT},
        {SCREEN_DOWN, 30, 5, 3, 0, 14, 3, REPAINT_CURRENT},
        {SCREEN_DOWN, 30, 25, 5, 0, 31, 2, REPAINT_CURRENT}, // the end came first: up by 3
        {SCREEN_DOWN, 30, 25, 3, -1, 25, 3, REPAINT_NONE},   // that would leave the window
        {SCREEN_DOWN, 30, 31, 1, -1, 31, 1, REPAINT_NONE},
        {SCREEN_UP, 30, 20, 4, 0, 11, 4, REPAINT_CURRENT},
        {SCREEN_UP, 30, 8, 4, 0, 4, 4, REPAINT_CURRENT}, // line 1 comes to the first row
        {SCREEN_UP, 30, 4, 4, -1, 4, 4, REPAINT_NONE},
        {SCROLL_DN_LINE, 30, 5, 1, 0, 6, 1, REPAINT_NONE},
        {SCROLL_DN_LINE, 30, 5, 3, 0, 5, 2, REPAINT_NONE},
        {SCROLL_DN_LINE, 30, 31, 1, -1, 31, 1, REPAINT_NONE},
        {SCROLL_DN_LINE, 30, 31, 4, 0, 31, 3, REPAINT_NONE},
        {SCROLL_UP_LINE, 30, 20, 4, 0, 20, 5, REPAINT_NONE},
        {SCROLL_UP_LINE, 30, 20, 10, 0, 19, 10, REPAINT_NONE},
        {SCROLL_UP_LINE, 30, 3, 3, 0, 2, 2, REPAINT_NONE}, // line 1 shown: the cursor goes up
        {SCROLL_UP_LINE, 30, 1, 1, -1, 1, 1, REPAINT_NONE},
        {PAN_UP, 30, 20, 4, 0, 19, 4, REPAINT_NONE},
        {PAN_UP, 30, 4, 4, -1, 4, 4, REPAINT_NONE},
        {PAN_DN, 30, 20, 4, 0, 21, 4, REPAINT_NONE},
        {PAN_DN, 30, 31, 4, -1, 31, 4, REPAINT_NONE},
        {CENTER_WINDOW, 30, 12, 2, 0, 16, 6, REPAINT_NONE},
        {CENTER_WINDOW, 30, 16, 9, 0, 13, 6, REPAINT_NONE},
        {CENTER_WINDOW, 3, 3, 3, 0, 3, 3, REPAINT_NONE}, // the file does not reach the middle
        {CENTER_WINDOW, 30, 10, 6, 0, 10, 6, REPAINT_NONE},
        {CENTER_LINE, 30, 12, 2, 0, 12, 6, REPAINT_CURRENT},
        {CENTER_LINE, 30, 16, 9, 0, 16, 6, REPAINT_CURRENT},
        {CENTER_LINE, 30, 3, 1, 0, 3, 3, REPAINT_CURRENT}, // line 1 stays on the first row
        {CENTER_LINE, 30, 10, 6, 0, 10, 6, REPAINT_NONE},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(numbered_lines(c.lines));
        WindowInfo* w = make_upper_window(file, 10);
        place(w, c.line, c.row);
        // Command, line and row together identify the table row in a failure message, since all
        // cases run the same expectations.
        const std::string what = std::to_string(c.command) + " from line " +
                                 std::to_string(c.line) + " row " + std::to_string(c.row);
        EXPECT_EQ(run(c.command, w), c.want_status) << what;
        EXPECT_EQ(w->line_number, c.want_line) << what;
        EXPECT_EQ(w->cursor_row, c.want_row) << what;
        EXPECT_EQ(file->display_state, c.want_repaint) << what;
        expect_invariants();
    }
}

// NEXT_LINE lands on the first nonblank character, so "    indented" gives column 4 although the
// cursor left column 7. BEG_NEXT_LINE ignores the indent and gives column 0 on the same line.
TEST_F(Movement, NextLineGoesToTheIndentAndBegNextLineToColumnZero) {
    FileInfo* file = make_file({"abcdefghij", "    indented", "", "x"});
    WindowInfo* w = make_window(file);
    place(w, 1, 1, 7);
    EXPECT_EQ(run(NEXT_LINE, w), 0);
    EXPECT_EQ(w->line_number, 2);
    EXPECT_EQ(w->line_col, 4);
    EXPECT_EQ(run(NEXT_LINE, w), 0); // an empty line gives column 0
    EXPECT_EQ(w->line_col, 0);
    expect_invariants();

    place(w, 1, 1, 7);
    EXPECT_EQ(run(BEG_NEXT_LINE, w), 0);
    EXPECT_EQ(w->line_number, 2);
    EXPECT_EQ(w->line_col, 0);
    place(w, 5, 5, 3); // the end-of-file line
    // There is no line to go to, so the status is -1, but the column still returns to 0. The
    // failure covers the line move and not the column.
    EXPECT_EQ(run(BEG_NEXT_LINE, w), -1);
    EXPECT_EQ(w->line_col, 0);
    EXPECT_EQ(w->cursor_col, 0);
    expect_invariants();
}

// The new column 2 lies left of the scrolled view. Scrolling back just far enough would leave
// first_col at 2; the test wants 0, so that the line is shown from its start.
TEST_F(Movement, NextLineScrolledFarRightComesBackToTheIndent) {
    FileInfo* file = make_file({std::string(200, 'x'), "  ab"});
    WindowInfo* w = make_window(file);
    place(w, 1, 1, 150);
    // Checks that column 150 really scrolled the view. If it had not, the expectation of first_col
    // 0 below would hold without the command doing anything.
    ASSERT_GT(w->first_col, 0);
    EXPECT_EQ(run(NEXT_LINE, w), 0);
    EXPECT_EQ(w->line_col, 2);
    EXPECT_EQ(w->first_col, 0);
    expect_invariants();
}

// Columns run from 0 to 1039 and the window is 80 wide, so the view at the far right starts at
// 960. The line is just "short", which shows that these moves are bounded by the column limit and
// not by the text. HORIZONTAL_SCREEN_RIGHT moves cursor and view by 80 together or not at all: 959
// reaches 1039, 960 would reach 1040 and stays.
TEST_F(Movement, CharacterAndPanMovesAtTheColumnLimits) {
    struct Case {
        int16_t command;
        int line_col, first_col;
        int want_line_col, want_first_col;
        int16_t want_repaint;
    } cases[] = {
        {CHAR_RIGHT, 5, 0, 6, 0, REPAINT_NONE},
        {CHAR_RIGHT, 79, 0, 80, 1, REPAINT_CURRENT}, // at the right edge the text scrolls
        {CHAR_RIGHT, 1039, 960, 1039, 960, REPAINT_NONE},
        {CHAR_LEFT, 5, 0, 4, 0, REPAINT_NONE},
        {CHAR_LEFT, 0, 0, 0, 0, REPAINT_NONE},
        {CHAR_LEFT, 30, 30, 29, 29, REPAINT_CURRENT}, // at the left edge it scrolls back
        {PAN_RIGHT, 5, 0, 6, 1, REPAINT_CURRENT},
        {PAN_RIGHT, 1039, 960, 1039, 960, REPAINT_NONE},
        {PAN_LEFT, 40, 10, 39, 9, REPAINT_CURRENT},
        {PAN_LEFT, 40, 0, 40, 0, REPAINT_NONE},
        {HORIZONTAL_SCREEN_RIGHT, 10, 0, 90, 80, REPAINT_CURRENT},
        {HORIZONTAL_SCREEN_RIGHT, 960, 900, 960, 900, REPAINT_NONE}, // 1040 would be reached
        {HORIZONTAL_SCREEN_RIGHT, 959, 900, 1039, 980, REPAINT_CURRENT},
        {HORIZONTAL_SCREEN_LEFT, 100, 60, 20, 0, REPAINT_CURRENT},
        {HORIZONTAL_SCREEN_LEFT, 30, 10, 30, 0, REPAINT_CURRENT}, // only resets the scroll
        {HORIZONTAL_SCREEN_LEFT, 30, 0, 30, 0, REPAINT_NONE},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file({"short"});
        WindowInfo* w = make_window(file);
        // Set before place, which derives the screen column from it. The assertion after place
        // confirms that the chosen pair of columns fits the window and was not scrolled to
        // something else.
        w->first_col = static_cast<int16_t>(c.first_col);
        place(w, 1, 1, c.line_col);
        ASSERT_EQ(w->first_col, c.first_col) << c.command << " " << c.line_col;
        // Reaching a column limit is not a failure: the status is 0 in each case, including those
        // where nothing moves.
        EXPECT_EQ(run(c.command, w), 0);
        EXPECT_EQ(w->line_col, c.want_line_col) << c.command << " " << c.line_col;
        EXPECT_EQ(w->first_col, c.want_first_col) << c.command << " " << c.line_col;
        EXPECT_EQ(file->display_state, c.want_repaint) << c.command << " " << c.line_col;
        expect_invariants();
    }
}

// From column 5 the command goes to the indent at 3, from the indent to 0, and from 0 back to 3.
// The current column decides which of the two targets is taken, so no memory of the previous
// command is needed.
TEST_F(Movement, BegOfLineAlternatesBetweenIndentAndColumnZero) {
    FileInfo* file = make_file({"   abc", "   ", ""});
    WindowInfo* w = make_window(file);
    place(w, 1, 1, 5);
    EXPECT_EQ(run(BEG_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 3);
    EXPECT_EQ(run(BEG_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 0);
    EXPECT_EQ(run(BEG_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 3);
    place(w, 2, 2, 2);
    EXPECT_EQ(run(BEG_OF_LINE, w), 0); // a blank line goes to column 0
    EXPECT_EQ(w->line_col, 0);
    place(w, 4, 4, 2); // the end-of-file line
    EXPECT_EQ(run(BEG_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 0);
    expect_invariants();
}

// The target is the line's length, so "abc  " gives 5 with its blanks counted. A line of 1040
// characters would give 1040, one past the last column, and is held at 1039. The empty line and
// the end-of-file line give 0.
TEST_F(Movement, EndOfLineGoesPastTheLastCharacterTrailingBlanksIncluded) {
    FileInfo* file = make_file({"abc  ", "", std::string(300, 'y'), std::string(1040, 'z')});
    WindowInfo* w = make_window(file);
    struct Case {
        int32_t line;
        int want_line_col;
    } cases[] = {{1, 5}, {2, 0}, {3, 300}, {4, 1039}, {5, 0}};
    for (const Case& c : cases) {
        place(w, c.line, c.line, 10);
        EXPECT_EQ(run(END_OF_LINE, w), 0);
        EXPECT_EQ(w->line_col, c.want_line_col) << c.line;
        expect_invariants();
    }
}

// While a line is being edited, its current text is in line_buffer and the node still holds the
// old one. END_OF_LINE must give 10, the buffer's length, and not 3 from the stored "abc"; the
// indent is likewise 4 and not 0.
TEST_F(Movement, LineEndsReadTheLineBeingEdited) {
    FileInfo* file = make_file({"abc", "  other"});
    WindowInfo* w = make_window(file);
    EditorStatus& es = editor_status;
    load_line(w->current_line);
    std::string edited = "    abcdef";
    edited.copy(es.line_buffer, edited.size());
    // The copy moves characters and nothing else, so the length has to be set by hand for the
    // buffer to count as the longer line.
    es.buffer_length = static_cast<int16_t>(edited.size());
    EXPECT_EQ(run(END_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 10);
    EXPECT_EQ(run(BEG_OF_LINE, w), 0);
    EXPECT_EQ(w->line_col, 4);
    EXPECT_EQ(es.buffer_loaded, 1); // the line is not written back
}

TEST_F(Movement, CentringIgnoresTheRuler) {
    FileInfo* file = make_file(numbered_lines(30));
    WindowInfo* w = make_upper_window(file, 10);
    w->ruler = 1; // ruler on row 1, text rows 2..10; the middle row stays 6
    place(w, 12, 2);
    EXPECT_EQ(run(CENTER_WINDOW, w), 0);
    EXPECT_EQ(w->cursor_row, 6);
    EXPECT_EQ(w->line_number, 16);
    expect_invariants();
}

// Letters, digits, the underscore and bytes from 128 up make words; blanks and punctuation
// separate them. WORD_RIGHT goes to the start of the next word, on a later line if need be, and
// WORD_LEFT to the start of the current or previous one. When no word is found the status is -1
// and the cursor stays where it was, so the search must succeed before the position is changed.
TEST_F(Movement, WordRightAndWordLeft) {
    struct Case {
        int16_t command;
        std::vector<std::string> lines;
        int32_t line;
        int col;
        int16_t want_status;
        int32_t want_line;
        int want_col;
    } cases[] = {
        {WORD_RIGHT, {"foo.bar"}, 1, 0, 0, 1, 4}, // the full stop is not a word character
        {WORD_RIGHT, {"foo_bar baz"}, 1, 0, 0, 1, 8},
        {WORD_RIGHT, {"foo  bar"}, 1, 3, 0, 1, 5},
        {WORD_RIGHT, {"foo", "", "  bar"}, 1, 1, 0, 3, 2}, // a line without text is passed over
        {WORD_RIGHT, {"foo  ", "x"}, 1, 20, 0, 2, 0},      // from beyond the end of the line
        {WORD_RIGHT, {"one last"}, 1, 4, -1, 1, 4},        // the last word of the file
        {WORD_RIGHT, {"end ..", "", "; ;"}, 1, 0, -1, 1, 0},
        {WORD_RIGHT, {"caf\x82 x"}, 1, 0, 0, 1, 5}, // bytes from 128 up are word characters
        {WORD_LEFT, {"foo bar"}, 1, 6, 0, 1, 4},    // inside a word: to its start
        {WORD_LEFT, {"foo bar"}, 1, 4, 0, 1, 0},
        {WORD_LEFT, {"foo bar"}, 1, 30, 0, 1, 4},
        {WORD_LEFT, {"foo.bar"}, 1, 4, 0, 1, 0},
        {WORD_LEFT, {"foo bar"}, 1, 0, -1, 1, 0}, // the first word of line 1
        {WORD_LEFT, {"foo bar"}, 1, 2, 0, 1, 0},
        {WORD_LEFT, {"abc def", "", "  ", "x"}, 4, 0, 0, 1, 4},
        {WORD_LEFT, {"  ", "x"}, 2, 0, -1, 2, 0},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(c.lines);
        WindowInfo* w = make_window(file);
        place(w, c.line, c.line, c.col);
        const std::string what = std::to_string(c.command) + " " + c.lines[0];
        EXPECT_EQ(run(c.command, w), c.want_status) << what << " " << c.col;
        EXPECT_EQ(w->line_number, c.want_line) << what << " " << c.col;
        EXPECT_EQ(w->line_col, c.want_col) << what << " " << c.col;
        expect_invariants();
    }
}

// Both directions fail from the end-of-file line. WORD_LEFT does so although "abc" stands on the
// line just above.
TEST_F(Movement, WordMovesOnTheEndOfFileLineFail) {
    FileInfo* file = make_file({"abc"});
    WindowInfo* w = make_window(file);
    place(w, 2, 2);
    EXPECT_EQ(run(WORD_RIGHT, w), -1);
    EXPECT_EQ(run(WORD_LEFT, w), -1);
    EXPECT_EQ(w->line_number, 2);
}

TEST_F(Movement, WordRightBeyondTheBottomRowScrolls) {
    FileInfo* file = make_file({"a", "", "", "", "", "", "b"});
    WindowInfo* w = make_upper_window(file, 4); // rows 1..4
    place(w, 1, 1);
    EXPECT_EQ(run(WORD_RIGHT, w), 0);
    EXPECT_EQ(w->line_number, 7);
    EXPECT_EQ(w->cursor_row, 1);
    EXPECT_EQ(file->display_state, REPAINT_CURRENT);
    expect_invariants();
}

TEST_F(Movement, FailedWriteBackMovesNothing) {
    const int16_t commands[] = {
        NEXT_LINE,     BEG_NEXT_LINE, LINE_DOWN,      LINE_UP,        WORD_RIGHT,    WORD_LEFT,
        SCREEN_DOWN,   SCREEN_UP,     END_OF_FILE,    TOP_OF_FILE,    BOT_OF_SCREEN, TOP_OF_SCREEN,
        CENTER_WINDOW, CENTER_LINE,   SCROLL_DN_LINE, SCROLL_UP_LINE, PAN_UP,        PAN_DN};
    for (int16_t command : commands) {
        reset_editor_state();
        mode_settings.SyncMode = 1;
        FileInfo* file = make_file(numbered_lines(60));
        // A second visible window on the same file is needed to notice a replay: with SyncMode on,
        // a successful command would move it as well.
        WindowInfo* other = make_window(file, 12, display_info.last_row);
        WindowInfo* w = make_window(file, 0, 11);
        place(other, 20, 14);
        place(w, 30, 5, 3);
        load_line(w->current_line);
        editor_status.buffer_length = 40; // longer: the store must allocate
        // The small budget covers the command alone. It is set after the file and windows have
        // been built and changed again before the checks and the next case's setup, which need
        // memory of their own.
        far_set_budget(1);
        EXPECT_EQ(run(command, w), -1) << command;
        far_set_budget(0);
        EXPECT_EQ(w->line_number, 30) << command;
        EXPECT_EQ(w->cursor_row, 5) << command;
        EXPECT_EQ(w->line_col, 3) << command;
        EXPECT_EQ(other->line_number, 20) << command; // no synchronised replay
        LineNode* line = line_at(file, 30);
        EXPECT_EQ(std::string(line->text(), line->length()), "line 30") << command;
        // The edit stays in the buffer, for a later store.
        EXPECT_EQ(editor_status.buffer_loaded, 1) << command;
        EXPECT_EQ(editor_status.buffer_node, line) << command;
        EXPECT_EQ(editor_status.buffer_length, 40) << command;
    }
}

TEST_F(Movement, SyncModeReplaysTheCommandInEveryVisibleWindow) {
    mode_settings.SyncMode = 1;
    FileInfo* one = make_file(numbered_lines(40), "one.txt");
    FileInfo* two = make_file(numbered_lines(5), "two.txt");
    WindowInfo* a = make_window(one, 0, 7);
    WindowInfo* b = make_window(one, 8, 15);
    WindowInfo* c = make_window(two, 16, display_info.last_row);
    WindowInfo* hidden = make_window(two, 16, display_info.last_row);
    hidden->visible = 0;
    place(a, 3, 3);
    place(b, 10, 12);
    place(c, 5, 21);
    editor_status.current_window = a;
    editor_status.current_file = one;
    EXPECT_EQ(run(LINE_DOWN, a), 0);
    EXPECT_EQ(a->line_number, 4);
    EXPECT_EQ(b->line_number, 11);
    EXPECT_EQ(c->line_number, 6); // c reaches its end-of-file line
    EXPECT_EQ(hidden->line_number, 1);
    EXPECT_EQ(run(LINE_DOWN, a), 0);
    EXPECT_EQ(c->line_number, 6);
    EXPECT_EQ(c->cursor_row, 21); // the view moved instead
    EXPECT_EQ(two->display_state, REPAINT_ALL);
    expect_invariants();
    // The guard must be back at 1 once the command has ended, as the next command starts from that
    // value.
    EXPECT_EQ(mode_settings.SyncGuard, 1);

    EXPECT_EQ(run(END_OF_FILE, a), 0);
    EXPECT_EQ(a->line_number, 39); // row 5: line 41 on row 7
    EXPECT_EQ(b->line_number, 40); // row 14: line 41 on row 15
    EXPECT_EQ(one->display_state, REPAINT_ALL);
    expect_invariants();
}

// Relies on reset_editor_state leaving SyncMode off. Both windows show the same file, so sharing a
// file is not enough to move the second one.
TEST_F(Movement, SyncModeOffMovesOnlyTheWindow) {
    FileInfo* file = make_file(numbered_lines(40));
    WindowInfo* a = make_window(file, 0, 11);
    WindowInfo* b = make_window(file, 12, display_info.last_row);
    EXPECT_EQ(run(LINE_DOWN, a), 0);
    EXPECT_EQ(a->line_number, 2);
    EXPECT_EQ(b->line_number, 1);
}

// The two lines have indents of 2 and 6. Window a's line is in the edit buffer during the replay,
// so measuring window b with the buffer's text would wrongly put it at column 2.
TEST_F(Movement, SyncedBegOfLineMeasuresEachWindowsOwnLine) {
    mode_settings.SyncMode = 1;
    FileInfo* file = make_file({"  two", "      six"});
    WindowInfo* b = make_window(file, 12, display_info.last_row);
    WindowInfo* a = make_window(file, 0, 11);
    place(b, 2, 14, 8);
    place(a, 1, 1, 4);
    load_line(a->current_line); // a's line is being edited
    editor_status.current_window = a;
    EXPECT_EQ(run(BEG_OF_LINE, a), 0);
    EXPECT_EQ(a->line_col, 2);
    EXPECT_EQ(b->line_col, 6);
}

TEST_F(Movement, JumpToLineAnswers) {
    struct Case {
        const char* keys;
        int16_t want_status;
        int32_t want_line;
        bool warned;
    } cases[] = {
        {"\"12abc\" enter", 0, 12, false}, // reading stops at the first other character
        {"\"  +5\" enter", 0, 5, false},   // from line 1: a walk from the top
        {"\"18\" enter", 0, 18, false},    // a short walk back from the cursor line
        {"\"57\" enter", 0, 57, false},
        {"\"20\" enter", 0, 20, false},
        {"\"0\" enter", -1, 20, true},
        {"\"-3\" enter", -1, 20, true},
        {"\"abc\" enter", -1, 20, true},
        {"\"58\" enter", -1, 20, true},
        {"\"99999999999\" enter", -1, 20, true},
        {"enter", -1, 20, false}, // an empty answer
        {"esc", -1, 20, false},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(numbered_lines(57));
        WindowInfo* w = make_window(file); // full screen
        place(w, 20, 10, 4);
        ASSERT_TRUE(use_test_keys(c.keys));
        EXPECT_EQ(run(JUMP_TO_LINE, w), c.want_status) << c.keys;
        EXPECT_EQ(w->line_number, c.want_line) << c.keys;
        EXPECT_EQ(w->line_col, 4) << c.keys; // the cursor keeps its column
        expect_invariants();
        // A warning stays up until a key is read, so the screen as it was just before the last key
        // is where it can be seen. After an accepted or cancelled answer, the same row shows
        // something else.
        const std::string shown = row_text(screen_before_key(test_keys_read() - 1), w->bottom_row);
        const bool warned =
            shown.rfind("Warning: must be in the range 1 - 57: press a key", 0) == 0;
        EXPECT_EQ(warned, c.warned) << c.keys << ": " << shown;
    }
}

TEST_F(Movement, JumpToLineKeepsTheRowWhereTheLineIsShown) {
    FileInfo* file = make_file(numbered_lines(100));
    WindowInfo* w = make_window(file); // full screen
    place(w, 20, 10);
    ASSERT_TRUE(use_test_keys("\"25\" enter"));
    EXPECT_EQ(run(JUMP_TO_LINE, w), 0);
    EXPECT_EQ(w->cursor_row, 15);
    EXPECT_EQ(file->display_state, REPAINT_NONE);
    ASSERT_TRUE(use_test_keys("\"90\" enter"));
    EXPECT_EQ(run(JUMP_TO_LINE, w), 0);
    EXPECT_EQ(w->cursor_row, 15);
    EXPECT_EQ(file->display_state, REPAINT_CURRENT);
    expect_invariants();
}

// With InflateTabs on, line_col counts screen columns. In "\tfoo bar" the tab fills columns 0 to
// 7, so foo starts at 8 and bar, at text position 5, at 12. In "x\tend" the tab runs up to column
// 8, where end starts.
TEST_F(Movement, WordMovesUnderTabInflationCountDisplayColumns) {
    mode_settings.InflateTabs = 1;
    FileInfo* file = make_file({"\tfoo bar", "x\tend"});
    WindowInfo* w = make_window(file);
    place(w, 1, 1, 8); // on the f, text position 1
    struct Step {
        int16_t command;
        int32_t want_line;
        int want_col;
    } steps[] = {
        {WORD_RIGHT, 1, 12}, {WORD_RIGHT, 2, 0}, {WORD_RIGHT, 2, 8},
        {WORD_LEFT, 2, 0},   {WORD_LEFT, 1, 12}, {WORD_LEFT, 1, 8},
    };
    // Each step starts where the last one ended: three words forward across the line break, then
    // the same stops in reverse.
    for (const Step& step : steps) {
        EXPECT_EQ(run(step.command, w), 0);
        EXPECT_EQ(w->line_number, step.want_line);
        EXPECT_EQ(w->line_col, step.want_col) << step.command << " to line " << step.want_line;
        expect_invariants();
    }
}

// The cursor stands at display column 16, which is text position 2 in "\t\tdeep". Carrying the
// text position over to "\tx" would give column 9; the display column is kept instead, even though
// it lies past the end of that line.
TEST_F(Movement, JumpToLineUnderTabInflationKeepsTheDisplayColumn) {
    mode_settings.InflateTabs = 1;
    FileInfo* file = make_file({"\t\tdeep", "a", "\tx"});
    WindowInfo* w = make_window(file);
    place(w, 1, 1, 16);
    ASSERT_TRUE(use_test_keys("\"3\" enter"));
    EXPECT_EQ(run(JUMP_TO_LINE, w), 0);
    EXPECT_EQ(w->line_number, 3);
    EXPECT_EQ(w->line_col, 16);
}

namespace {
// The parts of a window record that a move may change, copied by value so that two runs can be
// compared after the first layout has been replaced. The generated comparison covers all the
// fields, horizontal scroll included.
struct Position {
    int32_t line_number;
    int64_t line_offset;
    int cursor_row, line_col, first_col, cursor_col;
    bool operator==(const Position&) const = default;
};

// Three visible windows (two on one file) and a hidden one, the first of them current.
std::vector<WindowInfo*> sync_layout() {
    // Builds the same layout on each call, which is what makes two runs comparable. Callers rely
    // on the order of the result: index 0 is the current window and index 3 the hidden one.
    FileInfo* one = make_file(numbered_lines(60), "one.txt");
    FileInfo* two = make_file({"  alpha beta", "", "gamma.delta"}, "two.txt");
    WindowInfo* a = make_window(one, 0, 7);
    WindowInfo* b = make_window(one, 8, 15);
    WindowInfo* c = make_window(two, 16, display_info.last_row);
    WindowInfo* hidden = make_window(two, 16, display_info.last_row);
    hidden->visible = 0;
    place(a, 30, 4, 3);
    // Column 100 does not fit in 80 columns, so this window starts out scrolled sideways and the
    // comparison also covers first_col.
    place(b, 3, 11, 100);
    place(c, 2, 18, 1);
    place(hidden, 3, 19, 2);
    editor_status.current_window = a;
    editor_status.current_file = one;
    return {a, b, c, hidden};
}

std::vector<Position> positions(const std::vector<WindowInfo*>& windows) {
    std::vector<Position> result;
    for (const WindowInfo* w : windows)
        result.push_back({w->line_number, w->line_offset, w->cursor_row, w->line_col, w->first_col,
                          w->cursor_col});
    return result;
}
} // namespace

// Runs each command twice from the same layout: first with SyncMode off, once in each of the three
// visible windows, then with SyncMode on, once in the current window. Both runs must end in the
// same positions, and the hidden window must be untouched in both.
TEST_F(Movement, SyncModeGivesEveryVisibleWindowTheMoveItWouldMakeAlone) {
    // Goes through the command numbers from NEXT_LINE to PAN_DN in order, so a movement command
    // numbered inside that range is covered without a change here. JUMP_TO_LINE is passed over
    // because it asks for an answer and does not replay.
    for (int16_t command = NEXT_LINE; command <= PAN_DN; ++command) {
        if (command == JUMP_TO_LINE)
            continue;
        reset_editor_state();
        std::vector<WindowInfo*> alone = sync_layout();
        for (int i = 0; i < 3; ++i)
            run(command, alone[i]);
        const std::vector<Position> want = positions(alone);

        reset_editor_state();
        mode_settings.SyncMode = 1;
        std::vector<WindowInfo*> synced_windows = sync_layout();
        run(command, synced_windows[0]);
        EXPECT_EQ(positions(synced_windows) == want, true) << "command " << command;
        EXPECT_EQ(mode_settings.SyncGuard, 1);
        // More than one window has moved, so a request to repaint just the current one would leave
        // the others out of date on the screen.
        for (const WindowInfo* w : synced_windows)
            EXPECT_NE(w->file->display_state, REPAINT_CURRENT) << "command " << command;
        expect_invariants();
    }
}

TEST_F(Movement, JumpToLineMovesOnlyItsWindowInSyncMode) {
    mode_settings.SyncMode = 1;
    std::vector<WindowInfo*> windows = sync_layout();
    const std::vector<Position> before = positions(windows);
    ASSERT_TRUE(use_test_keys("\"45\" enter"));
    EXPECT_EQ(run(JUMP_TO_LINE, windows[0]), 0);
    EXPECT_EQ(windows[0]->line_number, 45);
    const std::vector<Position> after = positions(windows);
    for (size_t i = 1; i < windows.size(); ++i)
        EXPECT_EQ(after[i] == before[i], true) << i;
}

TEST_F(Movement, ScrollUpLineRepaintsBothCursorLinesInSyncModeToo) {
    mode_settings.SyncMode = 1;
    FileInfo* file = make_file(numbered_lines(10));
    WindowInfo* w = make_window(file);
    place(w, 3, 3);
    // Painting first puts the cursor line colour on row 3, so the checks below can see it being
    // taken away.
    paint_window(w);
    EXPECT_EQ(run(SCROLL_UP_LINE, w), 0);
    EXPECT_EQ(w->cursor_row, 2);
    EXPECT_EQ(video_memory().cells[3][0].attribute, color(ColorEntry::Text));
    EXPECT_EQ(video_memory().cells[2][0].attribute, color(ColorEntry::CurLine));
}

// Runs 3000 random commands for each of the four combinations of tab inflation and sync mode, on
// five windows that share three files. The files are chosen for their edges: one without lines,
// one with tabs, blanks and a line of 1040 characters, and one much longer than its windows.
TEST_F(Movement, RandomMovesKeepEveryWindowsInvariants) {
    for (int16_t inflate : {0, 1}) {
        for (int16_t sync : {0, 1}) {
            reset_editor_state();
            mode_settings.InflateTabs = inflate;
            mode_settings.SyncMode = sync;
            FileInfo* empty = make_file({}, "empty.txt");
            FileInfo* mixed = make_file(
                {"\tfoo bar", "", std::string(1040, 'w'), "  x.y_z ", "\t\t", "last line"},
                "mixed.txt");
            FileInfo* long_file = make_file(numbered_lines(300), "long.txt");
            std::vector<WindowInfo*> windows = {
                make_window(long_file, 0, 5), make_window(mixed, 6, 11, 0, 39),
                make_window(long_file, 6, 11, 41, 79), make_window(empty, 12, 14),
                make_window(mixed, 15, display_info.last_row)};
            windows[1]->ruler = 1;
            // The ruler takes the first text row, so the cursor has to go down one row with it;
            // otherwise the record would break the invariants before the first command.
            ++windows[1]->cursor_row;
            // The seed is fixed for each combination, 7 to 10, so a failing step number can be
            // reached again by running the test once more.
            std::mt19937 random(7 + inflate * 2 + sync);
            for (int step = 0; step < 3000; ++step) {
                WindowInfo* w = windows[random() % windows.size()];
                editor_status.current_window = w;
                editor_status.current_file = w->file;
                auto command =
                    static_cast<int16_t>(NEXT_LINE + random() % (PAN_DN - NEXT_LINE + 1));
                // The answers run from 0 to 319, which includes refused numbers: 0 for each file,
                // and those above 300 even in the longest one.
                if (command == JUMP_TO_LINE)
                    use_test_keys("\"" + std::to_string(random() % 320) + "\" enter");
                run(command, w);
                std::string problem;
                // Stops at the first broken record, since later steps would start from it and
                // report faults that are not their own.
                ASSERT_TRUE(check_window_invariants(problem))
                    << problem << " after " << command << " at step " << step;
            }
        }
    }
}

TEST_F(Movement, LeavingAnEditedLineKeepsTheOtherWindowsOffsets) {
    mode_settings.TrimTrailingBlanks = 1;
    FileInfo* file = make_file(numbered_lines(40));
    WindowInfo* below = make_window(file, 12, display_info.last_row);
    WindowInfo* w = make_window(file, 0, 11);
    place(below, 30, 15);
    place(w, 5, 5);
    load_line(w->current_line);
    const std::string edited = "line 5, longer now   ";
    edited.copy(editor_status.line_buffer, edited.size());
    editor_status.buffer_length = static_cast<int16_t>(edited.size());
    EXPECT_EQ(run(LINE_DOWN, w), 0);
    EXPECT_EQ(file_lines(file)[4], "line 5, longer now"); // stored trimmed
    EXPECT_EQ(below->line_number, 30);
    expect_invariants(); // line_offset of both windows against the file
}
