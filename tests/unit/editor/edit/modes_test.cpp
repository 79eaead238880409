// The mode toggles, the undo commands, the markers, the dirty-line search, the margin
// prompts and the date stamp.
#include "common/function_codes.hpp"
#include "editor/edit/date_stamp.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/configuration.hpp"
#include "editor/text/text_invariants.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

// Checks the editor's text structures as a whole and shows the description of what is broken when
// the check fails.
void expect_invariants() {
    std::string problem;
    EXPECT_TRUE(check_text_invariants(problem)) << problem;
}
} // namespace

// Sets the modes that these tests read or rely on to known values. Tests that loop over cases call
// SetUp again, not just the reset, to get the same values back.
class Modes : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.InsertMode = 1;
        mode_settings.TrimTrailingBlanks = 1;
        mode_settings.LeftMargin = 0;
        mode_settings.ParagraphMargin = 0;
        mode_settings.RightMargin = 71;
        mode_settings.JustifyRightMargin = 0;
    }
};

TEST_F(Modes, DateTextInEveryStyle) {
    const DosDate march7{1994, 3, 7, 1};
    // Date and time are each followed by two blanks. Styles 0 to 2 use the year without its
    // century, 3 to 5 the full year. Month and day are not padded, minutes are. In the 24-hour
    // style hour 0 is "00" but hour 9 is "9"; in the 12-hour style hours 0 and 12 both show as 12,
    // with am and pm.
    struct Case {
        DosDate date;
        DosTime time;
        int date_style;
        int time_style;
        const char* text;
    } cases[] = {
        {march7, {9, 5, 0, 0}, 5, 1, "1994-3-7  9:05  "},
        {march7, {0, 30, 0, 0}, 0, 0, "3-7-94  12:30am  "},
        {march7, {0, 30, 0, 0}, 0, 1, "3-7-94  00:30  "}, // hour 0 in the 24-hour style
        {march7, {12, 0, 0, 0}, 0, 0, "3-7-94  12:00pm  "},
        {march7, {12, 0, 0, 0}, 0, 1, "3-7-94  12:00  "},
        {march7, {13, 10, 0, 0}, 0, 0, "3-7-94  1:10pm  "},
        {march7, {13, 10, 0, 0}, 0, 1, "3-7-94  13:10  "},
        {march7, {23, 59, 0, 0}, 1, 0, "7-3-94  11:59pm  "},
        {march7, {8, 0, 0, 0}, 2, 1, "94-3-7  8:00  "},
        {march7, {8, 0, 0, 0}, 3, 1, "3-7-1994  8:00  "},
        {march7, {8, 0, 0, 0}, 4, 1, "7-3-1994  8:00  "},
        {march7, {8, 0, 0, 0}, 9, 1, "3-7-1994  8:00  "}, // other styles: month, day, year
        {{2005, 12, 31, 6}, {8, 0, 0, 0}, 2, 1, "5-12-31  8:00  "}, // no leading zero
    };
    for (const Case& c : cases) {
        char text[64];
        int n = date_stamp_text(c.date, c.time, c.date_style, c.time_style, text, sizeof text);
        EXPECT_EQ(std::string(text, n), c.text) << c.date_style << "/" << c.time_style;
    }
    // Six bytes hold five characters and the closing zero. The text is cut to fit, and the result
    // is the length written, not the length wanted.
    char small[6];
    EXPECT_EQ(date_stamp_text(march7, {9, 5, 0, 0}, 5, 1, small, sizeof small), 5);
    EXPECT_STREQ(small, "1994-");
}

TEST_F(Modes, TogglesCycleAndComeBack) {
    FileInfo* file = make_file({"a"});
    WindowInfo* w = make_window(file);
    // Word wrap has three states and runs 0, 1, 2, 0, so three presses come back to the start. The
    // line ends below run in a circle of three as well.
    mode_settings.WordWrapMode = 0;
    int16_t seen[3];
    for (int16_t& mode : seen) {
        run_command(w, TOGGLE_WORD_WRAP);
        mode = mode_settings.WordWrapMode;
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 0);

    file->eol_mode = EOL_CRLF;
    int16_t ends[3];
    for (int16_t& mode : ends) {
        run_command(w, TOGGLE_CRLF);
        mode = file->eol_mode;
    }
    EXPECT_EQ(ends[0], EOL_LF);
    EXPECT_EQ(ends[1], EOL_BINARY);
    EXPECT_EQ(ends[2], EOL_CRLF);

    // Each entry pairs a command with the field it flips. TOGGLE_OVER_WRITE works on InsertMode,
    // so turning overwriting on sets that field to 0.
    struct Flag {
        int16_t command;
        int16_t* field;
    } flags[] = {
        {TOGGLE_OVER_WRITE, &mode_settings.InsertMode},
        {TOGGLE_SMART_TABS, &mode_settings.SmartTabMode},
        {TOGGLE_INDENT, &mode_settings.IndentMode},
        {TOGGLE_TRAILING, &mode_settings.TrimTrailingBlanks},
        {TOGGLE_Z, &mode_settings.ControlZ},
        {TOGGLE_EOL, &mode_settings.DisplayEndOfLine},
        {TOGGLE_SYNC, &mode_settings.SyncMode},
        {TOGGLE_TAB_INFLATE, &mode_settings.InflateTabs},
    };
    for (const Flag& f : flags) {
        *f.field = 5; // any value but 0 is on
        // The toggle tests for zero and does not flip a bit: 5 goes to 0 and then to 1, where
        // flipping the lowest bit would give 4.
        run_command(w, f.command);
        EXPECT_EQ(*f.field, 0) << f.command;
        run_command(w, f.command);
        EXPECT_EQ(*f.field, 1) << f.command;
    }
}

TEST_F(Modes, TabInflationStoresTheLineUnderTheOldStops) {
    mode_settings.InflateTabs = 1;
    mode_settings.PTabSize = 8;
    FileInfo* file = make_file({"\tx"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 1, 9);
    type_text(w, "y");
    // The line is still expanded in the buffer, eight blanks and "xy". It must be stored before
    // the mode changes, so that the blanks become a tab again, and the buffer is given up so that
    // the next edit loads the line under the new mode.
    run_command(w, TOGGLE_TAB_INFLATE);
    EXPECT_EQ(file_lines(file)[0], "\txy");
    EXPECT_EQ(editor_status.buffer_loaded, 0);
}

TEST_F(Modes, RulerKeepsTheCursorOnItsLine) {
    struct Case {
        int16_t ruler_before;
        int32_t line;
        int top_distance; // cursor row below the window's top row before
        int rows_after;   // and after
    } cases[] = {
        {0, 1, 0, 1}, // on the top row: down below the new ruler
        {0, 5, 3, 3},
        {1, 1, 1, 0}, // line 1 on the first text row: up with it
        {1, 5, 3, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        mode_settings.Ruler = c.ruler_before;
        FileInfo* file = make_file({"1", "2", "3", "4", "5", "6"});
        WindowInfo* w = make_window(file);
        w->ruler = c.ruler_before;
        place_cursor(w, c.line, 0);
        w->cursor_row = static_cast<int16_t>(w->top_row + c.top_distance);
        run_command(w, TOGGLE_RULER);
        EXPECT_EQ(w->ruler, c.ruler_before ? 0 : 1);
        EXPECT_EQ(w->cursor_row - w->top_row, c.rows_after) << c.line;
        // Paging depends on the height of the text area, so the toggle must work page_lines out
        // again: the window's rows less the ruler and the overlap.
        EXPECT_EQ(w->page_lines,
                  w->bottom_row - w->top_row + 1 - w->ruler - editor_status.page_overlap);
    }
    // A window of one row gets no ruler.
    SetUp();
    mode_settings.Ruler = 0;
    FileInfo* file = make_file({"1"});
    WindowInfo* w = make_window(file, 0, 1);
    run_command(w, TOGGLE_RULER);
    EXPECT_EQ(w->ruler, 0);
}

TEST_F(Modes, AbortBringsBackTheStoredTextOnlyOnItsLine) {
    FileInfo* file = make_file({"abc", "def"});
    WindowInfo* w = make_window(file);
    type_text(w, "XY");
    // "XY" is still in the edit buffer, so dropping the buffer brings back the stored "abc". The
    // cursor column is not undone and stays 2.
    EXPECT_EQ(run_command(w, ABORT_COMMAND), 0);
    EXPECT_EQ(file_lines(file), (Lines{"abc", "def"}));
    EXPECT_EQ(w->line_col, 2);

    type_text(w, "Z");
    // Leaving the line stores "abZc". Back on it, UndoLine has no pending edit to drop and still
    // returns 0.
    run_command(w, LINE_DOWN);
    run_command(w, LINE_UP);
    EXPECT_EQ(run_command(w, UNDO_LINE), 0);
    EXPECT_EQ(file_lines(file), (Lines{"abZc", "def"}));
}

TEST_F(Modes, UndoDeleteRestoresInReverseOrder) {
    FileInfo* file = make_file({"1", "2", "3", "4", "5", "6"});
    WindowInfo* w = make_window(file);
    // "5" is deleted first and "2" second, so "2" is on top of the undo stack and comes back
    // first.
    place_cursor(w, 5, 0);
    run_command(w, DELETE_LINE);
    place_cursor(w, 2, 0);
    run_command(w, DELETE_LINE);
    EXPECT_EQ(file_lines(file), (Lines{"1", "3", "4", "6"}));
    run_command(w, UNDO_DELETE);
    EXPECT_EQ(file_lines(file), (Lines{"1", "2", "3", "4", "6"}));
    EXPECT_TRUE(window_on_line(w, 2));
    run_command(w, UNDO_DELETE);
    EXPECT_EQ(file_lines(file), (Lines{"1", "5", "2", "3", "4", "6"}));
    EXPECT_EQ(file->line_count, 6);
    EXPECT_EQ(line_at(file, 2)->dirty(), 1);
    EXPECT_EQ(file->undo_count, 0);
    EXPECT_EQ(run_command(w, UNDO_DELETE), 0); // an empty stack: nothing
    EXPECT_EQ(file->line_count, 6);
    expect_invariants();
}

TEST_F(Modes, UndoDeleteMovesWhatStoodOnTheCursorLine) {
    FileInfo* file = make_file({"a", "b", "c", "d"});
    std::vector<WindowInfo*> ws = windows_on_lines(file, {2, 2, 3, 1});
    WindowInfo* w = ws[0];
    // Marker 0 and the block begin on the line where the insertion will come, marker 1 on the line
    // above it. Together they show that the shift starts at the cursor line itself.
    file->marker[0] = {2, 0, 0, 0, 1};
    file->marker[1] = {1, 0, 0, 0, 1};
    editor_status.block_marked = 1;
    editor_status.marked_file = file;
    file->block_type = LINE;
    file->block_begin_line = 2;
    file->block_end_line = 3;
    place_cursor(w, 4, 0);
    run_command(w, DELETE_LINE);
    file->modified = 0; // as after a save
    place_cursor(w, 2, 0);
    run_command(w, UNDO_DELETE);
    EXPECT_EQ(file_lines(file), (Lines{"a", "d", "b", "c"}));
    EXPECT_EQ(file->modified, 1);
    EXPECT_TRUE(window_on_line(w, 2));
    EXPECT_TRUE(window_on_line(ws[1], 3)); // still on "b"
    EXPECT_TRUE(window_on_line(ws[2], 4)); // still on "c"
    EXPECT_TRUE(window_on_line(ws[3], 1));
    EXPECT_EQ(file->marker[0].line_number, 3);
    EXPECT_EQ(file->marker[1].line_number, 1);
    // Both ends of the block move by one, from 2 and 3 to 3 and 4, so it still covers "b" and "c".
    EXPECT_EQ(file->block_begin_line, 3);
    EXPECT_EQ(file->block_end_line, 4);
    expect_invariants();
}

TEST_F(Modes, UndoDeleteIntoAnEmptyFileAndAtTheEnd) {
    FileInfo* file = make_file({"only"});
    WindowInfo* w = make_window(file);
    run_command(w, DELETE_LINE);
    EXPECT_EQ(file->line_count, 0);
    run_command(w, UNDO_DELETE);
    EXPECT_EQ(file_lines(file), (Lines{"only"}));
    EXPECT_TRUE(window_on_line(w, 1));
    place_cursor(w, 2, 0);
    run_command(w, UNDO_DELETE); // nothing left to restore
    EXPECT_EQ(file->line_count, 1);
    run_command(w, DELETE_LINE); // on the end-of-file line: refused
    place_cursor(w, 1, 0);
    run_command(w, DELETE_LINE);
    place_cursor(w, 1, 0);
    run_command(w, UNDO_DELETE); // restored above the end-of-file line
    EXPECT_EQ(file_lines(file), (Lines{"only"}));
    expect_invariants();
}

TEST_F(Modes, MarkersFollowTheirLinesAndAreCorrected) {
    FileInfo* file = make_file({"1", "2", "3", "4", "5", "6"});
    WindowInfo* w = make_window(file);
    place_cursor(w, 5, 2);
    run_command(w, SET_MARK2);
    place_cursor(w, 2, 0);
    run_command(w, DELETE_LINE);
    run_command(w, DELETE_LINE);
    EXPECT_EQ(run_command(w, GOTO_MARK2), 0);
    EXPECT_EQ(w->current_line->text()[0], '5');
    EXPECT_TRUE(window_on_line(w, 3));
    EXPECT_EQ(w->line_col, 2);

    run_command(w, DELETE_LINE);
    run_command(w, DELETE_LINE); // the file now ends above the marker's line
    EXPECT_EQ(run_command(w, GOTO_MARK2), 0);
    EXPECT_TRUE(window_on_line(w, 2));
    EXPECT_EQ(file->marker[1].line_number, 2);
    EXPECT_LE(w->cursor_row - w->top_row + 1, w->line_number);
    expect_invariants();
}

TEST_F(Modes, GotoAnUnsetMarkerWarnsWithItsDigit) {
    FileInfo* file = make_file({"1"});
    WindowInfo* w = make_window(file);
    run_command(w, SET_MARK1);
    // The warning waits for a key, so the key must be queued before the command runs. The screen
    // saved before that key still shows the message.
    ASSERT_TRUE(use_test_keys("esc"));
    EXPECT_EQ(run_command(w, GOTO_MARK3), -1);
    std::string row;
    for (const Cell& cell : screen_before_key(0).cells[message_row(w)])
        row += static_cast<char>(cell.character);
    EXPECT_NE(row.find("Marker 3 not set in this file"), std::string::npos) << row;
}

TEST_F(Modes, AMarkerSetInAnotherWindowFitsThisOnesColumns) {
    FileInfo* file = make_file({"0123456789", "abc"});
    WindowInfo* left = make_window(file, 0, 23, 0, 38);
    WindowInfo* right = make_window(file, 0, 23, 40, 79);
    place_cursor(right, 1, 7);
    // In the right window, which starts at screen column 40, text column 7 is at screen column 47.
    // That is outside the left window, so the jump must work out the screen column for the window
    // it runs in.
    run_command(right, SET_MARK1);
    place_cursor(left, 2, 0);
    EXPECT_EQ(run_command(left, GOTO_MARK1), 0);
    EXPECT_TRUE(window_on_line(left, 1));
    EXPECT_EQ(left->line_col, 7);
    EXPECT_EQ(left->cursor_col, 7);
    EXPECT_EQ(left->first_col, 0);
}

TEST_F(Modes, FaultsDuringUndoDeleteAndFormattingKeepTheText) {
    // Every budget from nothing up: a warning may come, but no line is lost or cut.
    for (size_t budget = 1; budget < 400; budget += 7) {
        SetUp();
        // The narrow margin makes FormatParagraph break up "two three four five", so the
        // formatting needs new lines and runs into the small budgets too.
        mode_settings.RightMargin = 9;
        FileInfo* file = make_file({"one", "two three four five", "six", "", "seven"});
        WindowInfo* w = make_window(file);
        // "one" now exists on the undo stack alone. The words expected below include it for every
        // budget, so UndoDelete must bring it back even with a budget of 1.
        run_command(w, DELETE_LINE);
        far_set_budget(budget);
        run_command(w, UNDO_DELETE);
        place_cursor(w, 2, 0);
        run_command(w, FORMAT_PARAGRAPH);
        far_set_budget(0);
        // Formatting may change blanks and line breaks, so just the other characters are compared,
        // in order. A lost, cut, doubled or misplaced word changes the string.
        std::string words;
        for (const std::string& line : file_lines(file))
            for (char c : line)
                if (c != ' ')
                    words += c;
        EXPECT_EQ(words, "onetwothreefourfivesixseven") << "budget " << budget;
        expect_invariants();
    }
}

TEST_F(Modes, SyncedRturnInABinaryFileMovesTheOtherWindows) {
    // Rturn only moves the cursor in a binary file; sync repeats that move, not a split.
    mode_settings.SyncMode = 1;
    FileInfo* binary = make_file({"0123", "4567", "89"}, "b.bin");
    binary->eol_mode = EOL_BINARY;
    FileInfo* text = make_file({"abc", "def"});
    WindowInfo* upper = make_window(binary, 0, 11);
    WindowInfo* lower = make_window(text, 12, 23);
    // Column 1 is inside "abc": if the sync repeated Rturn itself, this text file would be split
    // into "a" and "bc".
    place_cursor(lower, 1, 1);
    EXPECT_EQ(run_command(upper, RTURN), 0);
    EXPECT_TRUE(window_on_line(upper, 2));
    EXPECT_TRUE(window_on_line(lower, 2));
    EXPECT_EQ(file_lines(text), (Lines{"abc", "def"}));
    expect_invariants();
}
