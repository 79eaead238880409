// Window management: opening, splitting, sizing, zooming, cycling and closing windows.
#include "editor/screen/window_invariants.hpp"
#include "editor/screen/windows.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "editor/windows/window_close.hpp"
#include "editor/windows/window_cycle.hpp"
#include "editor/windows/window_size.hpp"
#include "editor/windows/window_split.hpp"
#include "editor/windows/window_zoom.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Area {
    // All four bounds are inclusive, so columns 0..39 make a window of 40 columns.
    int top, bottom, start, end;
    bool operator==(const Area&) const = default;
};

Area area_of(const WindowInfo* w) {
    return {w->top_row, w->bottom_row, w->start_col, w->end_col};
}

// Google Test finds this operator when a comparison of two areas fails and prints the rows and
// columns instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "rows " << a.top << ".." << a.bottom << " cols " << a.start << ".." << a.end;
}

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

std::vector<std::string> numbered_lines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// A file of 100 numbered lines in a new window in the current window's place.
WindowInfo* open_file_window(const char* name = "test.txt") {
    // The file has to exist first: open_window takes no argument and shows the file that make_file
    // has just set up.
    make_file(numbered_lines(100), name);
    // A non-fatal check, because the ASSERT macros need a function that returns void.
    EXPECT_EQ(open_window(), 0);
    return editor_status.current_window;
}

// Puts the cursor on line n, row distance below the first text row, at line column col.
void place(WindowInfo* w, int32_t n, int distance, int col = 0) {
    w->current_line = line_at(w->file, n);
    w->line_number = n;
    w->line_offset = 0;
    // line_offset is the summed length of all lines before the cursor's line. The walk ends only
    // at current_line, so line_at must have returned a node of this file's list.
    for (LineNode* node = w->file->first_line; node != w->current_line; node = node->next())
        w->line_offset += node->length();
    w->cursor_row = static_cast<int16_t>(first_text_row(w) + distance);
    // The third argument is the screen column: the window shows line column first_col at
    // start_col, so col lies col - first_col columns further right.
    set_column(w, col, w->start_col + col - w->first_col);
}

// The check is non-fatal, so a test goes on after a broken invariant. The checker's description of
// the problem becomes the failure message.
void expect_invariants() {
    std::string problem;
    EXPECT_TRUE(check_window_invariants(problem)) << problem;
}

int visible_count() {
    int n = 0;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        n += w->visible;
    return n;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        // The editor state is global, so each test starts by resetting it. Tests that loop over
        // cases reset it again themselves, or windows of one case would be left over in the next.
        reset_editor_state();
        mode_settings.Ruler = 0;
        use_test_keys("");
        // Read once per test. Tests that reset again inside a loop go on using these two values,
        // so a reset has to keep the screen size.
        last = display_info.last_row;
        right = last_column();
    }
    int last = 0;
    int right = 0;
};
} // namespace

TEST_F(Windows, TheFirstWindowTakesTheWholeTextArea) {
    for (int16_t ruler : {0, 1}) {
        reset_editor_state();
        mode_settings.Ruler = ruler;
        WindowInfo* w = open_file_window();
        // The text area starts at row 1; row 0 is not part of a window.
        EXPECT_EQ(area_of(w), (Area{1, last, 0, right}));
        EXPECT_EQ(w->ruler, ruler);
        // The ruler takes the window's top row, so the first text row, where the cursor starts, is
        // 1 without a ruler and 2 with one.
        EXPECT_EQ(w->cursor_row, 1 + ruler);
        EXPECT_EQ(w->letter, 'a');
        EXPECT_EQ(w->file->next_letter, 'b');
        EXPECT_EQ(w->vertical, 0);
        // Rows 1 to last are last rows. The ruler takes one of them, and a page step repeats
        // page_overlap lines of the previous page.
        EXPECT_EQ(w->page_lines, last - ruler - editor_status.page_overlap);
        EXPECT_EQ(editor_status.window_list, w);
        EXPECT_EQ(editor_status.window_count, 1);
        EXPECT_EQ(w->file->window_count, 1);
        expect_invariants();
    }
}

TEST_F(Windows, OpeningHidesTheCurrentWindowAndTakesItsPlace) {
    WindowInfo* a = open_file_window("one");
    place(a, 20, 10);
    // The split leaves the lower window current, and that is the one the next open_file_window
    // replaces.
    ASSERT_EQ(SplitHorizontal(a), 0);
    WindowInfo* lower = editor_status.current_window;
    WindowInfo* b = open_file_window("two");
    EXPECT_EQ(area_of(b), area_of(lower));
    EXPECT_EQ(lower->visible, 0);
    // The new window goes into the list right after the one it hides, which stays in the list.
    EXPECT_EQ(lower->next, b);
    // Letters are counted per file: this is the third window in the list but the first on its own
    // file.
    EXPECT_EQ(b->letter, 'a');
    EXPECT_EQ(b->line_number, 1);
    EXPECT_EQ(editor_status.current_file, b->file);
    // The count includes the hidden window.
    EXPECT_EQ(editor_status.window_count, 3);
    expect_invariants();
}

// With the cursor on row r the upper window ends at r, the boundary takes r + 1 and the lower
// window starts at r + 2. So r = last - 2 still leaves one row, while r = last - 1 would start the
// lower window at last + 1.
TEST_F(Windows, SplitHorizontalNeedsTwoRowsBelowTheCursor) {
    struct Case {
        int row; // of the cursor in a full-screen window with a ruler
        int16_t result;
    } cases[] = {{last - 1, -1}, {last, -1}, {last - 2, 0}, {last - 3, 0}, {2, 0}};
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.Ruler = 1;
        WindowInfo* w = open_file_window();
        // place takes a distance from the first text row, so the absolute row of the case is
        // converted. Row 2 becomes distance 0, since the ruler is on row 1.
        place(w, 50, c.row - first_text_row(w));
        EXPECT_EQ(SplitHorizontal(w), c.result) << c.row;
        expect_invariants();
        // A refused split must leave the window and the count as they were.
        if (c.result != 0) {
            EXPECT_EQ(editor_status.window_count, 1);
            EXPECT_EQ(area_of(w), (Area{1, last, 0, right}));
            continue;
        }
        WindowInfo* lower = editor_status.current_window;
        EXPECT_EQ(w->next, lower);
        EXPECT_EQ(w->bottom_row, w->cursor_row);
        EXPECT_EQ(lower->top_row, w->cursor_row + 2);
        EXPECT_EQ(lower->bottom_row, last);
        // A ruler needs a second row for text. The split at last - 2 gives a one-row window
        // without a ruler, the one at last - 3 a two-row window with one.
        EXPECT_EQ(lower->ruler, lower->bottom_row > lower->top_row ? 1 : 0);
        // Both halves start on the same node of the same file, so no second copy of the text
        // exists.
        EXPECT_EQ(lower->current_line, w->current_line);
        EXPECT_EQ(lower->line_number, 50);
        EXPECT_EQ(lower->letter, 'b');
    }
}

TEST_F(Windows, SplitHorizontalKeepsTheCursorDistanceWithinTheNewWindow) {
    WindowInfo* w = open_file_window();
    // Distance 15 from row 1 puts the cursor on row 16. The upper window becomes rows 1..16, row
    // 17 is the boundary and the lower window starts at 18.
    place(w, 60, 15, 7);
    ASSERT_EQ(SplitHorizontal(w), 0);
    WindowInfo* lower = editor_status.current_window;
    // Rows 18..23: the distance of 15 rows is cut to the last row.
    EXPECT_EQ(lower->top_row, 18);
    EXPECT_EQ(lower->cursor_row, last);
    EXPECT_EQ(lower->line_col, 7);
    EXPECT_EQ(lower->cursor_col, 7);
    // This time the distance fits. The cursor is on row 19, so the third window starts at row 21,
    // and distance 1 puts its cursor on row 22.
    place(lower, 60, 1, 7);
    ASSERT_EQ(SplitHorizontal(lower), 0);
    WindowInfo* third = editor_status.current_window;
    EXPECT_EQ(area_of(third), (Area{21, last, 0, right}));
    EXPECT_EQ(third->cursor_row, 22);
    expect_invariants();
}

// The cursor's column becomes the divider and belongs to neither half. In columns 0..39 a cursor
// at 15 leaves 15 columns on the left and 24 on the right; at 24 it leaves 24 and 15. At 14 the
// left half, and at 25 the right half, would have 14.
TEST_F(Windows, SplitVerticalNeedsFifteenColumnsOnBothSides) {
    // A 40-column window splits only with the cursor in its 16th to 25th column.
    struct Case {
        int col;
        int16_t result;
    } cases[] = {{14, -1}, {15, 0}, {24, 0}, {25, -1}};
    for (const Case& c : cases) {
        reset_editor_state();
        WindowInfo* w = open_file_window();
        // The first split, at column 40, makes the 40-column window that the cases then split
        // again.
        place(w, 5, 4, 40);
        ASSERT_EQ(SplitVertical(w), 0);
        ASSERT_EQ(area_of(w), (Area{1, last, 0, 39}));
        place(w, 5, 4, c.col);
        EXPECT_EQ(SplitVertical(w), c.result) << c.col;
        // The first split already made two windows, so a refused second one leaves 2.
        EXPECT_EQ(editor_status.window_count, c.result == 0 ? 3 : 2);
        expect_invariants();
    }
}

TEST_F(Windows, SplitVerticalTurnsTheCursorColumnIntoTheDivider) {
    WindowInfo* w = open_file_window();
    // Column 50 is the divider, so the left half keeps 0..49 and the right half starts at 51.
    place(w, 30, 6, 50);
    ASSERT_EQ(SplitVertical(w), 0);
    WindowInfo* r = editor_status.current_window;
    EXPECT_EQ(area_of(w), (Area{1, last, 0, 49}));
    EXPECT_EQ(area_of(r), (Area{1, last, 51, right}));
    EXPECT_EQ(w->vertical, 1);
    EXPECT_EQ(r->vertical, 1);
    // The left window's old cursor column is now the divider, so its cursor moves one column left,
    // on the screen and in the line.
    EXPECT_EQ(w->cursor_col, 49);
    EXPECT_EQ(w->line_col, 49);
    EXPECT_EQ(r->cursor_row, w->cursor_row);
    EXPECT_EQ(r->line_number, 30);
    // The cursor's column does not fit beside the left half: the right half shows it first.
    EXPECT_EQ(r->line_col, 50);
    EXPECT_EQ(r->first_col, 50);
    // The first screen column of the right half is 51 and shows line column 50, so the cursor sits
    // at 51 + 50 - 50.
    EXPECT_EQ(r->cursor_col, 51);
    // The split leaves no repaint of the file requested, whereas closing a window leaves
    // REPAINT_CURRENT on the heir's file.
    EXPECT_EQ(r->file->display_state, REPAINT_NONE);
    expect_invariants();
}

// Layouts for closing, built by splitting. Names: T top, B bottom, L left, R right.
class Closing : public Windows {
protected:
    // Full-width T over B, with the boundary below row 10.
    void stacked() {
        t = open_file_window("t");
        // Without a ruler, distance 9 is row 10, so T gets rows 1..10 and B starts at row 12. The
        // row numbers in the tests below rest on this.
        place(t, 20, 9);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
        // whatever pointers are set by then.
        ASSERT_EQ(SplitHorizontal(t), 0);
        b = editor_status.current_window;
    }
    // Four quarters: t and b on the left, tr and br on the right.
    void quarters() {
        t = open_file_window("q");
        // Column 40 becomes the divider, so the left half has columns 0..39 and the right half
        // starts at 41.
        place(t, 20, 9, 40);
        ASSERT_EQ(SplitVertical(t), 0);
        tr = editor_status.current_window;
        place(tr, 20, 9, 20);
        ASSERT_EQ(SplitHorizontal(tr), 0);
        br = editor_status.current_window;
        // The splits of the right half left br current. All four quarters show the same file, so
        // current_file needs no change here.
        editor_status.current_window = t;
        place(t, 20, 9, 20);
        ASSERT_EQ(SplitHorizontal(t), 0);
        b = editor_status.current_window;
    }
    // A full-width T over BL | BR.
    void tee() {
        t = open_file_window("tee");
        place(t, 20, 9);
        ASSERT_EQ(SplitHorizontal(t), 0);
        b = editor_status.current_window;
        // B starts at row 12, so its cursor is on row 15. Only the column matters for a vertical
        // split: BL keeps 0..39 and BR starts at 41.
        place(b, 20, 3, 40);
        ASSERT_EQ(SplitVertical(b), 0);
        br = editor_status.current_window;
    }
    // Which pointers are set depends on the layout: stacked sets t and b, tee sets br as well, and
    // only quarters sets tr. In tee, b is the lower left window.
    WindowInfo* t = nullptr;
    WindowInfo* b = nullptr;
    WindowInfo* tr = nullptr;
    WindowInfo* br = nullptr;
};

TEST_F(Closing, TheLowerOfTwoGivesTheUpperTheWholeScreen) {
    stacked();
    close_window(b);
    EXPECT_EQ(editor_status.current_window, t);
    EXPECT_EQ(area_of(t), (Area{1, last, 0, right}));
    EXPECT_EQ(editor_status.window_count, 1);
    EXPECT_EQ(t->file->window_count, 1);
    // The heir's area has changed, and the repaint is requested through the state of its file.
    EXPECT_EQ(t->file->display_state, REPAINT_CURRENT);
    expect_invariants();
}

TEST_F(Closing, TheUpperOfTwoLetsTheLowerGrowUp) {
    stacked();
    // Kept as a distance because the row itself must change: B's first row moves from 12 to 1, and
    // the cursor moves up by the same 11 rows.
    int distance = b->cursor_row - first_text_row(b);
    editor_status.current_window = t;
    close_window(t);
    EXPECT_EQ(editor_status.current_window, b);
    EXPECT_EQ(area_of(b), (Area{1, last, 0, right}));
    EXPECT_EQ(b->cursor_row - first_text_row(b), distance);
    expect_invariants();
}

// Each quarter has two neighbours with a whole side in common, one above or below and one beside
// it. The one above or below wins, so the left and right halves stay as they are.
TEST_F(Closing, AQuarterPrefersTheNeighbourWithTheSameColumns) {
    quarters();
    expect_invariants();
    Area left{1, last, 0, 39};
    Area right_half{1, last, 41, right};
    // Windows are given as indices because the quarters are rebuilt for each case and their
    // pointers change.
    struct Case {
        int closed; // 0 t, 1 b, 2 tr, 3 br
        int heir;
        // The area of the heir after the close: rows 1..last in its own half, including the former
        // boundary row.
        Area area;
    } cases[] = {{0, 1, left}, {1, 0, left}, {2, 3, right_half}, {3, 2, right_half}};
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.Ruler = 0;
        quarters();
        WindowInfo* all[] = {t, b, tr, br};
        editor_status.current_window = all[c.closed];
        close_window(all[c.closed]);
        EXPECT_EQ(editor_status.current_window, all[c.heir]) << c.closed;
        EXPECT_EQ(area_of(all[c.heir]), c.area) << c.closed;
        expect_invariants();
    }
}

// T above is wider than either lower half, so neither shares a whole side with it. The remaining
// half takes the freed columns and the divider.
TEST_F(Closing, SideBySideWindowsGrowSideways) {
    for (bool close_left : {true, false}) {
        reset_editor_state();
        mode_settings.Ruler = 0;
        tee();
        WindowInfo* closed = close_left ? b : br;
        WindowInfo* heir = close_left ? br : b;
        editor_status.current_window = closed;
        close_window(closed);
        EXPECT_EQ(editor_status.current_window, heir);
        EXPECT_EQ(area_of(heir), (Area{12, last, 0, right}));
        // The heir reaches from column 0 to the right edge again, so it no longer counts as
        // vertical.
        EXPECT_EQ(heir->vertical, 0);
        expect_invariants();
    }
}

// T borders on BL and BR, and each covers just part of its lower edge. No window is hidden either,
// so nothing could fill the area, and the close is refused without stopping the editor.
TEST_F(Closing, AWindowWithoutANeighbourStays) {
    tee();
    editor_status.current_window = t;
    int count = editor_status.window_count;
    close_window(t);
    EXPECT_EQ(editor_status.window_count, count);
    EXPECT_EQ(editor_status.current_window, t);
    EXPECT_EQ(editor_status.stop, 0);
    expect_invariants();
}

TEST_F(Closing, AHiddenWindowOfTheSameAreaComesFirst) {
    stacked();
    WindowInfo* hidden = b;
    WindowInfo* other = open_file_window("other");
    // T could grow down over this area, but the window hidden beneath it is preferred, so T keeps
    // rows 1..10.
    close_window(other);
    EXPECT_EQ(editor_status.current_window, hidden);
    EXPECT_EQ(hidden->visible, 1);
    EXPECT_EQ(area_of(hidden), (Area{12, last, 0, right}));
    EXPECT_EQ(area_of(t), (Area{1, 10, 0, right}));
    // The closed window was the last on its file, so the file has gone with it.
    EXPECT_EQ(editor_status.file_count, 1);
    expect_invariants();
}

TEST_F(Closing, AnyHiddenWindowTakesOverWhenNoNeighbourCan) {
    tee();
    // T has no neighbour with a whole side in common. BR is hidden by a file opened in its
    // place, which is hidden in turn by a third: only the second file's window can take over,
    // since the hidden windows on T's own file go with it.
    WindowInfo* other = open_file_window("other");
    WindowInfo* third = open_file_window("third");
    editor_status.current_window = t;
    // The current window showed another file, so current_file has to move together with
    // current_window.
    editor_status.current_file = t->file;
    close_window(t);
    EXPECT_EQ(editor_status.current_window, other);
    EXPECT_EQ(other->visible, 1);
    EXPECT_EQ(area_of(other), (Area{1, 10, 0, right}));
    EXPECT_EQ(third->visible, 1);
    EXPECT_EQ(editor_status.window_count, 3); // other, third and BL
    expect_invariants();
}

TEST_F(Closing, HiddenWindowsOnTheSameFileGoWithIt) {
    WindowInfo* a = open_file_window("one");
    place(a, 20, 9);
    ASSERT_EQ(SplitHorizontal(a), 0);
    WindowInfo* hidden = editor_status.current_window; // 1b, becomes hidden below
    WindowInfo* two = open_file_window("two");
    EXPECT_EQ(hidden->visible, 0);
    editor_status.current_window = a;
    editor_status.current_file = a->file;
    // Closing the visible window also removes the hidden one on the same file. No window of the
    // file is left, so the file leaves the list as well.
    close_window(a);
    EXPECT_EQ(editor_status.window_count, 1);
    EXPECT_EQ(editor_status.window_list, two);
    EXPECT_EQ(editor_status.file_count, 1);
    EXPECT_EQ(editor_status.file_list, two->file);
    // File numbers have no holes: the second file moves up to number 1.
    EXPECT_EQ(two->file->file_number, 1);
    // The remaining window was below the closed one and grows up over it.
    EXPECT_EQ(area_of(two), (Area{1, last, 0, right}));
    expect_invariants();
}

// With the last window gone, the lists, the current pointers and both counts must be empty, not
// just the stop flag set.
TEST_F(Closing, TheLastWindowStopsTheEditor) {
    WindowInfo* a = open_file_window();
    close_window(a);
    EXPECT_EQ(editor_status.stop, 1);
    EXPECT_EQ(editor_status.window_list, nullptr);
    EXPECT_EQ(editor_status.current_window, nullptr);
    EXPECT_EQ(editor_status.file_list, nullptr);
    EXPECT_EQ(editor_status.current_file, nullptr);
    EXPECT_EQ(editor_status.file_count, 0);
    EXPECT_EQ(editor_status.window_count, 0);
}

TEST_F(Closing, TheLastWindowWithItsHiddenTwinsStopsTheEditor) {
    WindowInfo* a = open_file_window();
    // Zooming the single window is allowed and changes nothing that hinders the split that
    // follows.
    ASSERT_EQ(ZoomWindow(a), 0);
    place(a, 20, 9);
    ASSERT_EQ(SplitHorizontal(a), 0);
    ASSERT_EQ(ZoomWindow(editor_status.current_window), 0); // a is hidden now
    // The only other window is a hidden one on the same file. It goes with the closed window
    // instead of taking its place, so none is left.
    close_window(editor_status.current_window);
    EXPECT_EQ(editor_status.stop, 1);
    EXPECT_EQ(editor_status.window_list, nullptr);
    EXPECT_EQ(editor_status.file_list, nullptr);
}

TEST_F(Closing, SearchAndSeizeWithFilesLeftAsksToGoOn) {
    struct Case {
        const char* key;
        int16_t stop;
    } cases[] = {{"a+f1", 0}, {"\"x\"", 1}}; // a+f1: RepeatSearchAndSeize
    for (const Case& c : cases) {
        reset_editor_state();
        ScratchDir dir;
        write_file("held.txt", "a needle\n");
        EditorStatus& es = editor_status;
        std::strcpy(es.seize_pattern.text, "needle");
        static char searched[] = "searched.txt";
        static char held[] = "held.txt";
        // The names are writable static arrays because the list holds char pointers, which the
        // editor state keeps.
        static char* list[] = {searched, held, nullptr};
        es.sas_arg_list = list;
        es.sas_active = 1;
        es.sas_arg_count = 2;
        // The next name to try is index 1, held.txt. The first counts as done, so no file of that
        // name is needed.
        es.sas_next_arg = 1;
        es.seize_pattern.undefined = 0;
        // The tables are built from the pattern, so they come after it has been set and before the
        // close that may search.
        build_search_tables();
        use_test_keys(c.key);
        close_window(open_file_window());
        // The question takes exactly one key: a+f1 goes on, and another key, here x, stops the
        // editor.
        EXPECT_EQ(test_keys_read(), 1);
        // Going on opens the next file that holds the string, as the first window.
        EXPECT_EQ(es.stop, c.stop) << c.key;
        EXPECT_EQ(es.window_list != nullptr, c.stop == 0) << c.key;
        if (c.stop == 0) {
            EXPECT_STREQ(es.current_file->file_name, "held.txt");
            // The cursor lands on the match: needle starts at column 2 of "a needle".
            EXPECT_EQ(es.current_window->line_col, 2);
        }
    }
}

TEST_F(Closing, ExhaustedSearchAndSeizeAsksNothing) {
    editor_status.sas_active = 1;
    editor_status.sas_arg_count = 2;
    // Equal to the argument count, so no file is left to go on with. The close must stop without a
    // question, leaving the key unread.
    editor_status.sas_next_arg = 2;
    use_test_keys("\"x\"");
    close_window(open_file_window());
    EXPECT_EQ(test_keys_read(), 0);
    EXPECT_EQ(editor_status.stop, 1);
}

// next_letter follows the highest letter in use. Closing c frees that letter again, but closing a
// while b remains leaves a gap that is not filled.
TEST_F(Closing, LettersAreReusedFromTheTop) {
    WindowInfo* a = open_file_window();
    place(a, 10, 4);
    ASSERT_EQ(SplitHorizontal(a), 0);
    WindowInfo* b2 = editor_status.current_window;
    place(b2, 10, 4);
    ASSERT_EQ(SplitHorizontal(b2), 0);
    WindowInfo* c = editor_status.current_window;
    // Saved because a is closed below. The file itself lives on as long as b shows it.
    FileInfo* file = a->file;
    EXPECT_EQ(file->next_letter, 'd');
    close_window(c);
    EXPECT_EQ(file->next_letter, 'c');
    editor_status.current_window = a;
    close_window(a);
    EXPECT_EQ(file->next_letter, 'c'); // b is still there
    expect_invariants();
}

TEST_F(Closing, ClosingAFileRenumbersTheLaterOnesAndDropsItsBlock) {
    WindowInfo* one = open_file_window("one");
    place(one, 20, 9);
    // Makes a second window on each of the first two files, which the next open_file_window then
    // hides. Five windows on three files result.
    ASSERT_EQ(SplitHorizontal(one), 0);
    WindowInfo* two = open_file_window("two");
    place(two, 5, 4);
    ASSERT_EQ(SplitHorizontal(two), 0);
    WindowInfo* three = open_file_window("three");
    EditorStatus& es = editor_status;
    es.block_marked = 1;
    es.marked_file = two->file;
    // The file is followed by pointer, since its number is what changes.
    FileInfo* third_file = three->file;
    EXPECT_EQ(third_file->file_number, 3);
    es.current_window = two;
    es.current_file = two->file;
    // Removes the second file with its hidden window. File 3 becomes 2, and the block marked in
    // the closed file is dropped, so marked_file does not point to a file that is gone.
    close_window(two);
    EXPECT_EQ(es.file_count, 2);
    EXPECT_EQ(third_file->file_number, 2);
    EXPECT_EQ(es.block_marked, 0);
    EXPECT_EQ(es.marked_file, nullptr);
    expect_invariants();
}

TEST_F(Closing, TheCursorKeepsItsDistanceUnlessItFallsOutside) {
    stacked();
    // Gives B another line and distance than T, so an heir that took over the closed window's
    // cursor position would be noticed.
    place(b, 40, 8);
    editor_status.current_window = b;
    // T grows down over B; its cursor stays where it was relative to its first row.
    int t_distance = t->cursor_row - first_text_row(t);
    close_window(b);
    EXPECT_EQ(t->cursor_row - first_text_row(t), t_distance);
    expect_invariants();
}

TEST_F(Windows, SizeWindowMovesTheBoundary) {
    // Each case starts with the upper window on rows 1..10 and the lower one from row 12. Each
    // arrow key moves both edges by one row, so up up gives 8 and 10.
    struct Case {
        std::string keys;
        int upper_bottom;
        int lower_top;
    } cases[] = {
        {"up up enter", 8, 10},
        {"down esc", 11, 13},
        {"\"x\" up down down enter", 11, 13},
        // The upper window keeps one text row.
        {repeat("up ", 12), 1, 3},
        // The lower window keeps one text row.
        {repeat("down ", 14), last - 2, last},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        mode_settings.Ruler = 0;
        WindowInfo* t = open_file_window();
        place(t, 20, 9);
        ASSERT_EQ(SplitHorizontal(t), 0);
        WindowInfo* b = editor_status.current_window;
        use_test_keys(c.keys);
        EXPECT_EQ(SizeWindow(b), 0);
        EXPECT_EQ(t->bottom_row, c.upper_bottom);
        EXPECT_EQ(b->top_row, c.lower_top);
        // The page is one line less than the window's rows, but at least 1, so a one-row window
        // can still page.
        EXPECT_EQ(t->page_lines, std::max(1, t->bottom_row - t->top_row));
        expect_invariants();
    }
}

TEST_F(Windows, SizeWindowKeepsLineOneOnTheFirstRow) {
    WindowInfo* t = open_file_window();
    place(t, 20, 9);
    ASSERT_EQ(SplitHorizontal(t), 0);
    WindowInfo* b = editor_status.current_window;
    place(b, 3, 2); // line 1 on the first text row
    use_test_keys("up enter");
    ASSERT_EQ(SizeWindow(b), 0);
    EXPECT_EQ(b->cursor_row, first_text_row(b) + 2);
    expect_invariants();
}

TEST_F(Windows, SizeWindowGivesRulersWhereThereIsRoom) {
    mode_settings.Ruler = 1;
    WindowInfo* t = open_file_window();
    // The cursor goes to row last - 2, the lowest row that can still be split.
    place(t, 50, last - 2 - first_text_row(t));
    ASSERT_EQ(SplitHorizontal(t), 0); // the lower window has one row: no ruler
    WindowInfo* b = editor_status.current_window;
    EXPECT_EQ(b->ruler, 0);
    // One step gives the lower window a second row, enough for a ruler and one line of text.
    use_test_keys("up enter");
    ASSERT_EQ(SizeWindow(b), 0);
    EXPECT_EQ(b->ruler, 1);
    expect_invariants();
}

TEST_F(Windows, SizeWindowRefusesVerticalAndTopWindows) {
    WindowInfo* t = open_file_window();
    use_test_keys("up enter");
    // No boundary lies above the top window, so nothing moves. The result is still 0: declining to
    // size is not an error.
    EXPECT_EQ(SizeWindow(t), 0);
    EXPECT_EQ(area_of(t), (Area{1, last, 0, right}));
    place(t, 20, 9);
    ASSERT_EQ(SplitHorizontal(t), 0);
    WindowInfo* b = editor_status.current_window;
    place(b, 20, 3, 40);
    ASSERT_EQ(SplitVertical(b), 0);
    WindowInfo* br = editor_status.current_window;
    Area before = area_of(br);
    use_test_keys("up enter");
    // br is vertical. Its upper edge is shared with b, and moving it for br alone would break the
    // layout, so the area stays as it was.
    EXPECT_EQ(SizeWindow(br), 0);
    EXPECT_EQ(area_of(br), before);
    expect_invariants();
}

TEST_F(Windows, SizeWindowAgainstAVerticalUpperWindowChangesNothing) {
    WindowInfo* t = open_file_window();
    place(t, 20, 9, 40);
    ASSERT_EQ(SplitVertical(t), 0);
    // Left and right of the top; then a full-width window below needs a different shape:
    // split the right one and look at its lower half, which is vertical itself. Instead,
    // build the upper-vertical case from a hidden full-width window brought below.
    WindowInfo* r = editor_status.current_window;
    place(r, 20, 9, 20);
    ASSERT_EQ(SplitHorizontal(r), 0);
    WindowInfo* rb = editor_status.current_window;
    use_test_keys("up enter");
    // r above has the same columns as rb, yet the boundary stays at row 12, because a vertical
    // window is not sized.
    EXPECT_EQ(SizeWindow(rb), 0); // itself vertical
    EXPECT_EQ(rb->top_row, 12);
    expect_invariants();
}

TEST_F(Windows, HiddenWindowsFollowTheBoundary) {
    WindowInfo* t = open_file_window("one");
    place(t, 20, 9);
    ASSERT_EQ(SplitHorizontal(t), 0);
    WindowInfo* hidden = editor_status.current_window;
    WindowInfo* b = open_file_window("two");
    use_test_keys("up up enter");
    ASSERT_EQ(SizeWindow(b), 0);
    // The hidden window takes the new rows at once. With its old rows it would not fit between its
    // neighbours when brought back.
    EXPECT_EQ(hidden->top_row, b->top_row);
    EXPECT_EQ(hidden->bottom_row, b->bottom_row);
    expect_invariants();
    // Bringing it back shows it in the same place.
    ASSERT_EQ(NextHiddenWindow(b), 0);
    EXPECT_EQ(editor_status.current_window, hidden);
    expect_invariants();
}

TEST_F(Windows, ZoomHidesTheOthersAndNextHiddenCyclesThem) {
    WindowInfo* a = open_file_window("one");
    place(a, 20, 9, 40);
    ASSERT_EQ(SplitVertical(a), 0);
    WindowInfo* b = editor_status.current_window;
    place(b, 30, 5);
    ASSERT_EQ(SplitHorizontal(b), 0);
    WindowInfo* c = editor_status.current_window;
    diff_definition.defined = 1;
    // Zooming switches the diff off, as only one window stays on screen.
    ASSERT_EQ(ZoomWindow(c), 0);
    EXPECT_EQ(diff_definition.defined, 0);
    EXPECT_EQ(visible_count(), 1);
    for (WindowInfo* w : {a, b, c}) {
        // The hidden windows get the full area too, so each can replace the visible one without a
        // new layout.
        EXPECT_EQ(area_of(w), (Area{1, last, 0, right}));
        EXPECT_EQ(w->vertical, 0);
    }
    expect_invariants();
    // c is last in the list: the cycle wraps to a, then b, then c again.
    for (WindowInfo* next : {a, b, c}) {
        ASSERT_EQ(NextHiddenWindow(editor_status.current_window), 0);
        EXPECT_EQ(editor_status.current_window, next);
        EXPECT_EQ(visible_count(), 1);
        expect_invariants();
    }
}

TEST_F(Windows, ZoomKeepsTheCursorDistanceFromTheFirstRow) {
    WindowInfo* t = open_file_window();
    place(t, 20, 9);
    ASSERT_EQ(SplitHorizontal(t), 0);
    WindowInfo* b = editor_status.current_window;
    // Row 12 plus 6 is row 18. After the zoom the window starts at row 1, so the same distance
    // gives row 7.
    place(b, 40, 6, 12);
    ASSERT_EQ(ZoomWindow(b), 0);
    EXPECT_EQ(b->cursor_row, 1 + 6);
    EXPECT_EQ(b->line_number, 40);
    EXPECT_EQ(b->cursor_col, 12);
    expect_invariants();
}

TEST_F(Windows, NextAndPreviousSkipHiddenWindowsAndWrap) {
    WindowInfo* a = open_file_window("one");
    place(a, 20, 9);
    ASSERT_EQ(SplitHorizontal(a), 0);
    WindowInfo* b = editor_status.current_window;
    WindowInfo* c = open_file_window("two"); // b hidden; list a, b, c
    // c is last in the list, so the search for the next window wraps to a. From a it passes over
    // the hidden b and comes back to c.
    ASSERT_EQ(NextWindow(c), 0);
    EXPECT_EQ(editor_status.current_window, a);
    EXPECT_EQ(editor_status.current_file, a->file);
    ASSERT_EQ(NextWindow(a), 0);
    EXPECT_EQ(editor_status.current_window, c);
    ASSERT_EQ(PreviousWindow(c), 0);
    EXPECT_EQ(editor_status.current_window, a);
    ASSERT_EQ(PreviousWindow(a), 0);
    EXPECT_EQ(editor_status.current_window, c);
    EXPECT_EQ(b->visible, 0);
    expect_invariants();
}

TEST_F(Windows, CyclingWithOneWindowChangesNothing) {
    WindowInfo* a = open_file_window();
    // The three commands share one signature, so a list of function pointers covers them.
    for (auto handler : {NextWindow, PreviousWindow, NextHiddenWindow}) {
        EXPECT_EQ(handler(a), 0);
        EXPECT_EQ(editor_status.current_window, a);
    }
    expect_invariants();
}

TEST_F(Windows, LeavingAWindowStoresItsLine) {
    WindowInfo* a = open_file_window();
    place(a, 20, 9);
    ASSERT_EQ(SplitHorizontal(a), 0);
    WindowInfo* b = editor_status.current_window;
    load_line(b->current_line);
    // Changes the loaded copy only; the line in the file still begins with a small l.
    editor_status.line_buffer[0] = 'L';
    ASSERT_EQ(NextWindow(b), 0);
    EXPECT_EQ(editor_status.buffer_loaded, 0);
    EXPECT_EQ(file_lines(a->file)[19], "Line 20");
}

TEST_F(Windows, NextHiddenWindowSwitchesTheDiffOffForTheWindowItHides) {
    WindowInfo* a = open_file_window("one");
    WindowInfo* b = open_file_window("two");
    diff_definition = DiffDefinition{};
    diff_definition.defined = 1;
    // The diff joins both windows, and b is the visible one. Once b is hidden the pair can't be
    // shown together, so the diff must end.
    diff_definition.first_window = b;
    diff_definition.second_window = a;
    ASSERT_EQ(NextHiddenWindow(b), 0);
    EXPECT_EQ(diff_definition.defined, 0);
    EXPECT_EQ(editor_status.current_window, a);
    expect_invariants();
}

// Breaks one thing at a time in a valid layout and expects the checker to object, so that the
// passing checks in the other tests mean something.
TEST_F(Windows, TheCheckerFindsBrokenInvariants) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. They receive the two
        // windows of the split; the lower is the current one.
        void (*corrupt)(WindowInfo* upper, WindowInfo* lower);
    } cases[] = {
        {"overlap", [](WindowInfo*, WindowInfo* l) { --l->top_row; }},
        {"gap", [](WindowInfo* u, WindowInfo*) { --u->bottom_row; }},
        {"cursor_col", [](WindowInfo* u, WindowInfo*) { ++u->cursor_col; }},
        {"cursor_row", [](WindowInfo*, WindowInfo* l) { l->cursor_row = l->top_row - 1; }},
        {"line_number", [](WindowInfo* u, WindowInfo*) { ++u->line_number; }},
        {"line_offset", [](WindowInfo* u, WindowInfo*) { ++u->line_offset; }},
        {"above line 1",
         [](WindowInfo* u, WindowInfo*) {
             // Line, number and offset agree with each other here. What breaks is the cursor's
             // row: nine rows lie above it, but no lines exist to fill them.
             u->current_line = u->file->first_line;
             u->line_number = 1;
             u->line_offset = 0;
         }},
        {"vertical", [](WindowInfo* u, WindowInfo*) { u->vertical = 1; }},
        {"window_count", [](WindowInfo*, WindowInfo*) { ++editor_status.window_count; }},
        {"hidden current", [](WindowInfo*, WindowInfo* l) { l->visible = 0; }},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        WindowInfo* u = open_file_window();
        place(u, 20, 9, 3);
        ASSERT_EQ(SplitHorizontal(u), 0);
        std::string problem;
        // The layout must be valid beforehand, or the failure below would not show that the
        // corruption was found.
        ASSERT_TRUE(check_window_invariants(problem)) << problem;
        c.corrupt(u, editor_status.current_window);
        EXPECT_FALSE(check_window_invariants(problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

// Random runs of the window commands, from a fixed seed: the invariants hold after every step.
TEST_F(Windows, RandomCommandsKeepTheInvariants) {
    std::mt19937 random(1234);
    // The C++ standard fixes the output of mt19937 but not that of its distributions, so the
    // remainder gives the same run with each library. n must be above 0.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int files = 0;
    open_file_window("0");
    for (int step = 0; step < 3000; ++step) {
        EditorStatus& es = editor_status;
        // A close in the previous step may have removed the last window. A fresh start has to come
        // before current_window is read.
        if (es.stop == 1) {
            reset_editor_state();
            mode_settings.Ruler = static_cast<int16_t>(pick(2));
            open_file_window("0");
        }
        WindowInfo* w = es.current_window;
        int op = pick(13);
        if (op <= 2) {
            // Gives 1 to line_count + 1, so the position just after the last counted line is tried
            // as well.
            int32_t n = 1 + pick(w->file->line_count + 1);
            int rows = w->bottom_row - first_text_row(w) + 1;
            // The distance stays below both the number of text rows and n, as place requires. The
            // column can lie far past the end of the short numbered lines.
            place(w, n, pick(std::min<int>(rows, n)), pick(120));
        } else if (op == 3) {
            // The results of the commands are ignored, as a refusal is a normal outcome. What
            // counts is the check after the step.
            SplitHorizontal(w);
        } else if (op == 4) {
            SplitVertical(w);
        } else if (op == 5) {
            std::string keys;
            for (int i = pick(6); i > 0; --i)
                keys += pick(2) ? "up " : "down ";
            // Up to five arrow keys, then Enter to end the sizing.
            use_test_keys(keys + "enter");
            SizeWindow(w);
        } else if (op == 6) {
            ZoomWindow(w);
        } else if (op == 7) {
            NextWindow(w);
        } else if (op == 8) {
            PreviousWindow(w);
        } else if (op == 9) {
            NextHiddenWindow(w);
        } else if (op == 10) {
            close_window(w);
        } else if (op == 11) {
            // Picks among all windows, hidden ones included, so windows other than the current one
            // get closed too. At most window_count - 1 steps are taken, which keeps the pointer
            // inside the list.
            WindowInfo* any = es.window_list;
            for (int i = pick(es.window_count); i > 0; --i)
                any = any->next;
            close_window(any);
        } else {
            open_file_window(std::to_string(++files).c_str());
        }
        std::string problem;
        // Also runs after a step that closed the last window, so the checker has to accept the
        // empty state. A fatal check ends the run at the first bad step and names it.
        ASSERT_TRUE(check_window_invariants(problem))
            << "step " << step << ", op " << op << ": " << problem;
    }
}

TEST_F(Closing, AHiddenWindowGoesWithoutTouchingTheScreen) {
    stacked();
    WindowInfo* hidden = b;
    WindowInfo* other = open_file_window("other");
    Area t_area = area_of(t);
    // The hidden window is neither current nor on screen, so no heir is needed: both visible
    // windows keep their areas and only the count drops.
    close_window(hidden);
    EXPECT_EQ(editor_status.current_window, other);
    EXPECT_EQ(area_of(t), t_area);
    EXPECT_EQ(area_of(other), (Area{12, last, 0, right}));
    EXPECT_EQ(editor_status.window_count, 2);
    expect_invariants();
}
