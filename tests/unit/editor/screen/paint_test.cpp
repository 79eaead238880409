// Painting lines and windows into video memory, and what the repaint protocol costs.
#include "common/function_codes.hpp"
#include "editor/display/video.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
const uint8_t TEXT = distinct(ColorEntry::Text);
const uint8_t BLOCK = distinct(ColorEntry::Blocks);

std::vector<std::string> numbered_lines(int n, const std::string& text) {
    return std::vector<std::string>(n, text);
}

// Puts the window's cursor on line n, on row first text row + offset.
void place_cursor(WindowInfo* w, int32_t n, int offset) {
    w->current_line = line_at(w->file, n);
    w->line_number = n;
    w->cursor_row = static_cast<int16_t>(first_text_row(w) + offset);
}
} // namespace

class Paint : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
    }
};

TEST_F(Paint, EndOfFileTextIsCutToANarrowWindow) {
    FileInfo* file = make_file({});
    WindowInfo* w = make_window(file, 0, 5, 10, 29);
    paint_window(w);
    EXPECT_EQ(screen_text(1, 10, 29), "<=======   End of Fi");
    EXPECT_EQ(attribute_pattern(1, 10, 29, distinct(ColorEntry::EndOfFile), 0),
              std::string(20, '.'));
    // Nothing outside the window was touched; the rows below are cleared in 07h.
    EXPECT_EQ(attribute_at(1, 9), 0x07);
    EXPECT_EQ(attribute_at(1, 30), 0x07);
    EXPECT_EQ(screen_text(1, 30, 79), std::string(50, ' '));
    EXPECT_EQ(attribute_pattern(2, 10, 29, 0x07, 0), std::string(20, '.'));
}

TEST_F(Paint, EndOfLineMarkFollowsTheScroll) {
    mode_settings.DisplayEndOfLine = 1;
    struct Case {
        const char* text;
        int16_t first_col;
        std::string shown; // columns 0..5
    } cases[] = {
        {"", 0, "\x11     "}, // an empty line shows the mark in its first column
        {"abc", 0, "abc\x11  "}, {"abcdefgh", 5, "fgh\x11  "},
        {"abc", 3, "\x11     "}, // scrolled exactly to the end: the mark is the first cell
        {"abc", 5, "      "},    // scrolled entirely out: no mark
        {"", 2, "      "},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.DisplayEndOfLine = 1;
        WindowInfo* w = make_window(make_file({c.text}));
        w->first_col = c.first_col;
        show_line(w);
        EXPECT_EQ(screen_text(1, 0, 5), c.shown) << c.text << " from " << c.first_col;
    }
}

TEST_F(Paint, LineThatFillsTheWidthHasNoMark) {
    mode_settings.DisplayEndOfLine = 1;
    WindowInfo* w = make_window(make_file({"abcdefghij"}), 0, 5, 0, 9);
    show_line(w);
    EXPECT_EQ(screen_text(1, 0, 10), "abcdefghij ");
    // One character less: the mark takes the last cell.
    w->first_col = 1;
    show_line(w);
    EXPECT_EQ(screen_text(1, 0, 9), "bcdefghij\x11");
}

TEST_F(Paint, StreamBlockOverThreeLines) {
    FileInfo* file = make_file(numbered_lines(14, "abcdefghij"));
    file->block_type = STREAM;
    file->block_begin_line = 10;
    file->block_begin_col = 5;
    file->block_end_line = 12;
    file->block_end_col = 3;
    WindowInfo* w = make_window(file);
    paint_window(w);
    // Lines 9 to 13 are on rows 9 to 13.
    EXPECT_EQ(attribute_pattern(9, 0, 79, TEXT, BLOCK), std::string(80, '.'));
    EXPECT_EQ(attribute_pattern(10, 0, 79, TEXT, BLOCK), "....." + std::string(75, 'X'));
    EXPECT_EQ(attribute_pattern(11, 0, 79, TEXT, BLOCK), std::string(80, 'X'));
    EXPECT_EQ(attribute_pattern(12, 0, 79, TEXT, BLOCK), "XXXX" + std::string(76, '.'));
    EXPECT_EQ(attribute_pattern(13, 0, 79, TEXT, BLOCK), std::string(80, '.'));
}

TEST_F(Paint, BlockCellsFollowTheHorizontalScroll) {
    struct Case {
        int16_t type;
        int32_t begin_line, end_line;
        int16_t begin_col, end_col, first_col;
        std::string pattern; // columns 0..9 of the window
    } cases[] = {
        {BOX, 1, 1, 2, 4, 0, "..XXX....."},
        {BOX, 1, 1, 2, 4, 3, "XX........"},
        {BOX, 1, 1, 2, 4, 5, ".........."},    // entirely left of the window
        {BOX, 1, 1, 40, 50, 0, ".........."},  // entirely right of it
        {BOX, 1, 1, 8, 30, 0, "........XX"},   // clipped at the window's edge
        {STREAM, 1, 1, 3, 5, 0, "...XXX...."}, // begins and ends on the line
        {STREAM, 1, 2, 3, 0, 2, ".XXXXXXXXX"}, // first line, scrolled by two
        {STREAM, 0, 1, 0, 6, 4, "XXX......."}, // last line, scrolled by four
        {LINE, 1, 1, 5, 5, 0, "XXXXXXXXXX"},
        {LINE, 2, 3, 0, 0, 0, ".........."}, // the line is not in the block
    };
    for (const Case& c : cases) {
        reset_editor_state();
        use_distinct_colors();
        FileInfo* file = make_file({"0123456789abcdefghij"});
        file->block_type = c.type;
        file->block_begin_line = c.begin_line;
        file->block_end_line = c.end_line;
        file->block_begin_col = c.begin_col;
        file->block_end_col = c.end_col;
        WindowInfo* w = make_window(file, 0, 5, 20, 29);
        w->first_col = c.first_col;
        show_line(w);
        EXPECT_EQ(attribute_pattern(1, 20, 29, TEXT, BLOCK), c.pattern)
            << c.type << " " << c.begin_col << ".." << c.end_col << " from " << c.first_col;
    }
}

TEST_F(Paint, TabInflationWithAndWithoutTheMark) {
    mode_settings.InflateTabs = 1;
    mode_settings.PTabSize = 8;
    WindowInfo* w = make_window(make_file({"a\tb"}));
    show_line(w);
    EXPECT_EQ(screen_text(1, 0, 10), "a       b  ");
    mode_settings.DisplayEndOfLine = 1;
    show_line(w);
    EXPECT_EQ(screen_text(1, 0, 10), "a\t      b\x11 ");
    // Without inflation a tab is one cell showing its glyph.
    mode_settings.InflateTabs = 0;
    mode_settings.DisplayEndOfLine = 0;
    show_line(w);
    EXPECT_EQ(screen_text(1, 0, 4), "a\tb  ");
}

TEST_F(Paint, ColoursOfDirtyAndCursorLines) {
    FileInfo* file = make_file({"one", "two"});
    file->first_line->next()->set_dirty(1);
    WindowInfo* w = make_window(file);
    paint_window(w);
    EXPECT_EQ(attribute_at(1, 0), distinct(ColorEntry::CurLine));
    EXPECT_EQ(attribute_at(1, 79), distinct(ColorEntry::CurLine));
    EXPECT_EQ(attribute_at(2, 0), distinct(ColorEntry::DirtyLine));
    EXPECT_EQ(attribute_at(3, 0), distinct(ColorEntry::EndOfFile));
    EXPECT_EQ(attribute_at(4, 0), 0x07);
}

TEST_F(Paint, LoadedLineBufferIsShownForItsNode) {
    FileInfo* file = make_file({"old", "other"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    editor_status.line_buffer[0] = 'n';
    editor_status.line_buffer[1] = 'e';
    editor_status.line_buffer[2] = 'w';
    editor_status.buffer_length = 3;
    paint_window(w);
    EXPECT_EQ(screen_text(1, 0, 5), "new   ");
    EXPECT_EQ(screen_text(2, 0, 5), "other ");
}

TEST_F(Paint, WindowIsPaintedAroundTheCursorRow) {
    FileInfo* file = make_file({"l1", "l2", "l3", "l4", "l5", "l6"});
    WindowInfo* w = make_window(file, 0, 4);
    place_cursor(w, 4, 2); // line 4 on row 3: lines 2..5 on rows 1..4
    paint_window(w);
    EXPECT_EQ(screen_text(1, 0, 2), "l2 ");
    EXPECT_EQ(screen_text(3, 0, 2), "l4 ");
    EXPECT_EQ(attribute_at(3, 0), distinct(ColorEntry::CurLine));
    EXPECT_EQ(screen_text(4, 0, 2), "l5 ");
    EXPECT_EQ(screen_text(5, 0, 2), "   "); // below the window: untouched
}

TEST_F(Paint, CursorOnTheEndOfFileLineShowsTheMarker) {
    FileInfo* file = make_file({"l1", "l2"});
    WindowInfo* w = make_window(file, 0, 6);
    place_cursor(w, 3, 2);
    paint_window(w);
    EXPECT_EQ(screen_text(2, 0, 1), "l2");
    EXPECT_EQ(screen_text(3, 0, 7), "<=======");
    EXPECT_EQ(attribute_at(3, 0), distinct(ColorEntry::EndOfFile));
}

TEST_F(Paint, PaintFromCursorLeavesTheRowsAbove) {
    FileInfo* file = make_file({"l1", "l2", "l3", "l4"});
    WindowInfo* w = make_window(file, 0, 8);
    place_cursor(w, 2, 1);
    uint64_t before = cells_written();
    paint_from_cursor(w);
    // Rows 2 to 8 of 80 cells each; row 1 is not touched.
    EXPECT_EQ(cells_written() - before, 7u * 80u);
    EXPECT_EQ(screen_text(1, 0, 1), "  ");
    EXPECT_EQ(screen_text(2, 0, 1), "l2");
    EXPECT_EQ(attribute_at(2, 0), distinct(ColorEntry::CurLine));
    EXPECT_EQ(screen_text(5, 0, 1), "<=");
}

TEST_F(Paint, VerticalWindowGetsItsDivider) {
    FileInfo* file = make_file({"x"});
    WindowInfo* left = make_window(file, 0, 10, 0, 38);
    paint_whole_window(left);
    for (int row = 0; row <= 10; ++row)
        EXPECT_EQ(video_memory().cells[row][39].character, 0xBA) << row;
    EXPECT_EQ(attribute_at(0, 39), distinct(ColorEntry::FileHeader));
    EXPECT_EQ(video_memory().cells[11][39].character, ' ');
    // A window at the right edge has none.
    WindowInfo* right = make_window(file, 0, 10, 40, 79);
    paint_whole_window(right);
    for (int row = 0; row <= 10; ++row)
        EXPECT_NE(video_memory().cells[row][79].character, 0xBA) << row;
}

TEST_F(Paint, RepaintLineReachesEveryWindowShowingTheLine) {
    FileInfo* file = make_file({"l1", "l2", "l3", "l4"});
    WindowInfo* top = make_window(file, 0, 5);
    WindowInfo* bottom = make_window(file, 6, 11);
    place_cursor(bottom, 3, 2); // lines 1..4 on rows 7..10
    place_cursor(top, 2, 1);    // the changed line
    editor_status.current_window = top;
    load_line(top->current_line);
    editor_status.line_buffer[1] = 'X';
    file->display_state = REPAINT_ALL;
    repaint_line(top);
    EXPECT_EQ(screen_text(2, 0, 1), "lX");
    EXPECT_EQ(attribute_at(2, 0), distinct(ColorEntry::CurLine));
    EXPECT_EQ(screen_text(8, 0, 1), "lX");
    EXPECT_EQ(attribute_at(8, 0), TEXT);
    EXPECT_EQ(screen_text(9, 0, 1), "  "); // the other rows are not repainted
    EXPECT_EQ(file->display_state, REPAINT_NONE);
}

TEST_F(Paint, RepaintLineOfTheCurrentWindowOnly) {
    FileInfo* file = make_file({"l1"});
    WindowInfo* top = make_window(file, 0, 5);
    make_window(file, 6, 11);
    editor_status.current_window = top;
    file->display_state = REPAINT_CURRENT;
    uint64_t before = cells_written();
    repaint_line(top);
    EXPECT_EQ(cells_written() - before, 80u);
    EXPECT_EQ(screen_text(7, 0, 1), "  ");
}

// A store that trims paints the line at once in the windows that show it, from the buffer
// and before the store can fail; a window out of sight leaves the repaint to the next update.
TEST_F(Paint, AStoreThatTrimsPaintsTheLineAtOnce) {
    struct Case {
        bool visible;
        int32_t budget; // far memory left for the store; 0: no limit
        int16_t status;
        int16_t display_state;
        const char* stored;
    } cases[] = {
        {true, 0, 0, REPAINT_NONE, "ab"},
        {false, 0, 0, REPAINT_ALL, "ab"},
        {true, 1, -1, REPAINT_ALL, "a"}, // out of memory: the old text stays
    };
    for (const Case& c : cases) {
        reset_editor_state();
        use_distinct_colors();
        ASSERT_TRUE(use_test_keys("\" \"")); // for the warning
        mode_settings.TrimTrailingBlanks = 1;
        FileInfo* file = make_file({"a"});
        WindowInfo* top = make_window(file, 0, 5);
        WindowInfo* bottom = make_window(file, 6, 11);
        top->visible = c.visible ? 1 : 0;
        editor_status.current_window = top;
        load_line(top->current_line);
        std::memcpy(editor_status.line_buffer, "ab   ", 5);
        editor_status.buffer_length = 5;
        far_set_budget(c.budget);
        EXPECT_EQ(store_edited_line(top->current_line, top, 1), c.status) << c.visible;
        far_set_budget(0);
        EXPECT_EQ(file->display_state, c.display_state) << c.visible;
        EXPECT_EQ(file_lines(file)[0], c.stored) << c.visible;
        // The other window shows the trimmed buffer, as the store found it.
        EXPECT_EQ(screen_text(first_text_row(bottom), 0, 4), c.visible ? "ab   " : "     ");
    }
}

class Repaint : public Paint {};

// update_screen paints only what was asked for: the cells it writes are counted.
TEST_F(Repaint, UpdateScreenCostsOnlyTheWindowsThatAsked) {
    FileInfo* a = make_file({"a1", "a2"});
    FileInfo* b = make_file({"b1", "b2"});
    WindowInfo* wa = make_window(a, 0, 9);   // 9 text rows
    WindowInfo* wb = make_window(b, 10, 22); // 12 text rows
    editor_status.current_window = wa;
    RedrawScreen(wa);

    // Nothing asked: the header's position and modified fields, the character code, the
    // modified mark of the other window; no text row.
    uint64_t before = cells_written();
    update_screen(wa);
    uint64_t idle = cells_written() - before;
    EXPECT_LT(idle, 40u);

    // The current window asked: its 9 rows and its modified mark, no more.
    a->display_state = REPAINT_CURRENT;
    before = cells_written();
    update_screen(wa);
    EXPECT_EQ(cells_written() - before, idle + 9u * 80u + 1u);

    // What wb's position field costs: a repainted window shows its position too, which
    // adjust_windows may have changed.
    before = cells_written();
    show_position(wb);
    uint64_t position = cells_written() - before;

    // The other file asked for its other windows: wb's 12 rows, its line count, not wa.
    b->display_state = REPAINT_OTHERS;
    before = cells_written();
    update_screen(wa);
    uint64_t cost = cells_written() - before;
    // The rows, the modified mark, the line count (a 7-cell field cleared, then one digit),
    // the position.
    EXPECT_EQ(cost, idle + 12u * 80u + 1u + 8u + position);
    EXPECT_EQ(a->display_state, REPAINT_NONE);
    EXPECT_EQ(b->display_state, REPAINT_NONE);
}

TEST_F(Repaint, HiddenWindowsAreNeverPainted) {
    FileInfo* a = make_file({"a1"});
    WindowInfo* wa = make_window(a, 0, 9);
    WindowInfo* hidden = make_window(a, 10, 22);
    hidden->visible = 0;
    editor_status.current_window = wa;
    a->display_state = REPAINT_ALL;
    update_screen(wa);
    EXPECT_EQ(screen_row(11), std::string(80, ' '));
    EXPECT_EQ(screen_row(10), std::string(80, ' '));
}

TEST_F(Repaint, UpdateScreenPlacesTheCursor) {
    FileInfo* a = make_file({"abc"});
    WindowInfo* w = make_window(a, 3, 9);
    w->cursor_col = 2;
    w->line_col = 2;
    update_screen(w);
    EXPECT_EQ(video_memory().cursor_row, 4);
    EXPECT_EQ(video_memory().cursor_col, 2);
}

// A view moved by one line has its text rows moved on the screen, and only the row that came
// in and the cursor rows painted: the screen shows what a repaint of the whole window shows.
TEST_F(Repaint, OneLineScrollsShowWhatAWholeRepaintShows) {
    struct Case {
        const char* what;
        int16_t command;
        int lines;
        int32_t line;
        int offset; // cursor row below the first text row
        int start_col, end_col;
        bool ruler;
    } cases[] = {
        // Text rows 1..10 (2..10 with the ruler).
        {"LineDown on the bottom row", LINE_DOWN, 40, 12, 9, 0, 79, false},
        {"LineDown onto the end-of-file line", LINE_DOWN, 10, 10, 9, 0, 79, false},
        {"LineUp on the first row", LINE_UP, 40, 12, 0, 0, 79, false},
        {"NextLine on the bottom row", NEXT_LINE, 40, 12, 9, 0, 79, false},
        {"ScrollDnLine, the cursor on the first row", SCROLL_DN_LINE, 40, 12, 0, 0, 79, false},
        {"ScrollDnLine, the cursor lower", SCROLL_DN_LINE, 40, 12, 4, 0, 79, false},
        {"ScrollDnLine, the end of the file shown", SCROLL_DN_LINE, 14, 12, 4, 0, 79, false},
        {"ScrollUpLine, the cursor on the bottom row", SCROLL_UP_LINE, 40, 20, 9, 0, 79, false},
        {"ScrollUpLine, the cursor higher", SCROLL_UP_LINE, 40, 20, 3, 0, 79, false},
        {"ScrollUpLine, the end of the file shown", SCROLL_UP_LINE, 14, 12, 4, 0, 79, false},
        {"PanDn", PAN_DN, 40, 20, 4, 0, 79, false},
        {"PanUp", PAN_UP, 40, 20, 4, 0, 79, false},
        {"LineDown, a vertical window with a ruler", LINE_DOWN, 40, 12, 8, 20, 59, true},
        {"LineUp, a vertical window with a ruler", LINE_UP, 40, 12, 0, 20, 59, true},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        use_distinct_colors();
        std::vector<std::string> lines;
        for (int i = 1; i <= c.lines; ++i)
            lines.push_back("line " + std::to_string(i) + std::string(i % 7 * 9, 'a' + i % 26));
        FileInfo* file = make_file(lines);
        for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next())
            n->set_dirty(n->length() % 3 == 0); // some dirty lines
        file->block_type = LINE;
        file->block_begin_line = 10;
        file->block_end_line = 14;
        clear_screen();
        WindowInfo* w = make_window(file, 0, 10, c.start_col, c.end_col);
        w->ruler = c.ruler ? 1 : 0;
        place_cursor(w, c.line, c.offset);
        paint_whole_window(w);
        update_screen(w);

        editor_status.command = c.command;
        const uint64_t before = cells_written();
        EXPECT_EQ(run_command(c.command, w), 0) << c.what;
        EXPECT_LE(cells_written() - before, 3u * static_cast<unsigned>(c.end_col - c.start_col + 1))
            << c.what;
        EXPECT_EQ(file->display_state, REPAINT_NONE) << c.what;
        update_screen(w);
        std::vector<std::string> moved;
        for (int row = 0; row < display_info.mode_line_row; ++row)
            moved.push_back(screen_row(row) + attribute_pattern(row, 0, last_column(), TEXT, 0));

        paint_window(w);
        update_screen(w);
        for (int row = 0; row < display_info.mode_line_row; ++row)
            EXPECT_EQ(moved[row],
                      screen_row(row) + attribute_pattern(row, 0, last_column(), TEXT, 0))
                << c.what << ", row " << row;
    }
}

// Where a repaint is already asked for, the rows on the screen are not trusted: nothing moves.
TEST_F(Repaint, OneLineScrollRepaintsWhereARepaintWasAsked) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i)
        lines.push_back("line " + std::to_string(i));
    FileInfo* file = make_file(lines);
    WindowInfo* w = make_window(file, 0, 10);
    place_cursor(w, 12, 9);
    paint_window(w);
    file->display_state = REPAINT_OTHERS;
    editor_status.command = LINE_DOWN;
    const uint64_t before = cells_written();
    EXPECT_EQ(run_command(LINE_DOWN, w), 0);
    EXPECT_EQ(cells_written(), before);
    EXPECT_EQ(file->display_state, REPAINT_ALL);
    // A hidden window neither.
    file->display_state = REPAINT_NONE;
    w->visible = 0;
    EXPECT_EQ(run_command(LINE_DOWN, w), 0);
    EXPECT_EQ(cells_written(), before);
    EXPECT_EQ(file->display_state, REPAINT_CURRENT);
}
