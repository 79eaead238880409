// Undo and Redo over every kind of change: each step undone gives back the file as it was.
#include "common/function_codes.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// What a step must give back: the bytes as a save writes them (lines, continuation flags, line
// ends), modified, the block, the markers and the cursor.
struct Seen {
    std::string bytes;
    int16_t modified;
    // Compared by itself because bytes shows any line end as the same '|', so a change of line-end
    // kind would not be seen there.
    int16_t eol_mode;
    // Line and column are 0 when the window given to seen() shows another file.
    int32_t line;
    int16_t col;
    int16_t block_type;
    int32_t block_begin_line;
    int32_t block_end_line;
    int16_t block_begin_col;
    int16_t block_end_col;
    std::string markers;
    // Compares all the fields, so a step that restores the text but not, say, a marker or the
    // block still fails.
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print both states in readable form instead of as raw object bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "bytes [" << s.bytes << "] modified " << s.modified << " eol " << s.eol_mode
               << " cursor " << s.line << ":" << s.col << " block " << s.block_type << " "
               << s.block_begin_line << ":" << s.block_begin_col << "-" << s.block_end_line << ":"
               << s.block_end_col << " markers " << s.markers;
}

// Writes '|' where a line ends in the file and nothing where it goes on into the next one: "ab"
// and "cd" give "ab|cd|", but "abcd|" when the first has its no_line_end flag set. A lost flag
// therefore shows up as a difference in the text.
std::string bytes_of(const FileInfo* file) {
    std::string out;
    for (const LineNode* n = file->first_line; !is_sentinel(n); n = n->next()) {
        out.append(n->text() != nullptr ? n->text() : "", n->length() > 0 ? n->length() : 0);
        if (!n->no_line_end())
            out += '|';
    }
    return out;
}

// Not a plain read: it may store the line buffer, which can itself add to the history. Callers
// that count steps must therefore call it before taking the first count and again before taking
// the second.
Seen seen(FileInfo* file, WindowInfo* window) {
    // Edits still in the line buffer are stored first, as a save would.
    if (editor_status.buffer_loaded == 1 && window->file == file) {
        EXPECT_EQ(write_back(window), 0);
    }
    std::string markers;
    for (const Marker& m : file->marker)
        markers +=
            m.set ? std::to_string(m.line_number) + "." + std::to_string(m.line_col) + " " : "- ";
    const bool cursor = window->file == file;
    return {bytes_of(file),
            file->modified,
            file->eol_mode,
            cursor ? window->line_number : 0,
            cursor ? window->line_col : int16_t{0},
            file->block_type,
            file->block_type != 0 ? file->block_begin_line : 0,
            file->block_type != 0 ? file->block_end_line : 0,
            file->block_type != 0 ? file->block_begin_col : int16_t{0},
            file->block_type != 0 ? file->block_end_col : int16_t{0},
            markers};
}

// A step that moves the cursor before its change calls this where the change begins: what
// Undo gives back is the state from there.
std::function<void()> change_begins;

// Does nothing while change_begins is empty, which is the case during a setup function. Steps may
// call it several times; the last call counts.
void here() {
    if (change_begins)
        change_begins();
}

// Return codes are dropped here. A command that is refused shows up later, as a step that made no
// history or as text that does not match.
void run(WindowInfo* w, std::initializer_list<int16_t> commands) {
    for (int16_t c : commands)
        run_command(w, c);
}

// Marks whole lines by giving MARK_LINE at both ends; from and to may be the same line. The state
// is taken again after each cursor move. Callers take it once more after marking, so the state to
// be restored already has the block in it.
void mark_lines(WindowInfo* w, int32_t from, int32_t to) {
    place_cursor(w, from, 0);
    here();
    run_command(w, MARK_LINE);
    place_cursor(w, to, 0);
    here();
    run_command(w, MARK_LINE);
}

// The same for blocks with columns: command is given at the first corner and again at the second,
// as with MARK_STREAM or MARK_BOX.
void mark(WindowInfo* w, int16_t command, int32_t l1, int c1, int32_t l2, int c2) {
    place_cursor(w, l1, c1);
    here();
    run_command(w, command);
    place_cursor(w, l2, c2);
    here();
    run_command(w, command);
}

// Sorts the box from (l1, c1) to (l2, c2); order answers the question ("a" or "d").
void sort_box(WindowInfo* w, int32_t l1, int c1, int32_t l2, int c2, const char* order) {
    mark(w, MARK_BOX, l1, c1, l2, c2);
    here();
    // The answer must be waiting before SORT_BOX_BLOCK runs, since the command asks for the order
    // while it works.
    use_test_keys(order);
    run(w, {SORT_BOX_BLOCK});
}

// Lines 1 and 3 go on into the lines after them, as the pieces of longer file lines do.
void cut_lines_one_and_three(WindowInfo* w, WindowInfo*) {
    // The flags are set directly on the lines, not by a command, so this adds no step to the
    // history. With "dd", "cc", "bb", "aa", "zz" the file reads "ddcc|bbaa|zz|".
    line_at(w->file, 1)->set_no_line_end(1);
    line_at(w->file, 3)->set_no_line_end(1);
}

// One scenario: the steps run in order on the same text, so the line numbers in a step refer to
// what the steps before it left. With one file, a step must add exactly one entry to the history,
// however many commands it runs.
struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> second; // a second file, shown below, when not empty
    // Runs before the first state is taken, so what it does is not part of any step. It must add
    // nothing to the history, as the test expects no steps to be left once its own are undone.
    std::function<void(WindowInfo*, WindowInfo*)> setup;
    std::vector<std::function<void(WindowInfo*, WindowInfo*)>> steps;
};

// Built on the first call and then shared. The functions inside capture nothing, so the table can
// outlive the files and windows they work on.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"typing, a run on one line, and over a line end",
         {"alpha", "beta"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) { type_text(w, "xyz"); },
          [](WindowInfo* w, WindowInfo*) {
              // Moving down first stores the text typed by the step before. The state is taken
              // after that move, and LINE_UP at the end stores "12".
              run(w, {LINE_DOWN});
              here();
              type_text(w, "12");
              run(w, {LINE_UP});
          }}},
        {"typing that word-wraps three times",
         {"", "end"},
         {},
         [](WindowInfo*, WindowInfo*) {
             mode_settings.WordWrapMode = 1;
             mode_settings.RightMargin = 9;
         },
         {[](WindowInfo* w, WindowInfo*) {
             // The wraps add new lines while typing goes on, yet the whole run has to come back
             // with one Undo.
             type_text(w, "one two three four five six seven");
             run(w, {LINE_DOWN});
         }}},
        {"line commands",
         {"first line", "second line", "third line", "fourth"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) { run(w, {RTURN}); },
          [](WindowInfo* w, WindowInfo*) { run(w, {ADD_LINE}); },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 3, 3);
              here();
              run(w, {SPLIT_LINE});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 4, 0);
              here();
              run(w, {BACK_SPACE, LINE_DOWN});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 2, 0);
              here();
              run(w, {DELETE_LINE});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 4, 4);
              here();
              run(w, {DEL_END_OF_LINE, LINE_DOWN});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 3, 0);
              here();
              // Two edits of the same line before the cursor leaves it: they have to end up in a
              // single step.
              run(w, {WORD_DELETE, DELETE_CHAR, LINE_UP});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 1, 0);
              here();
              run(w, {JOIN_LINE});
          },
          [](WindowInfo* w, WindowInfo*) { run(w, {DUPLICATE_LINE}); },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 2, 0);
              here();
              run(w, {STREAM_DELETE_CHAR, LINE_DOWN});
          }}},
        {"UndoLine, then UndoDelete",
         {"keep", "gone", "last"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) {
              // The typed text is taken back before it is stored, so the one step counted here has
              // to come from the "Z".
              type_text(w, "abc");
              run(w, {UNDO_LINE}); // the line as stored: no step of its own
              type_text(w, "Z");
              run(w, {LINE_DOWN});
          },
          [](WindowInfo* w, WindowInfo*) { run(w, {DELETE_LINE}); },
          [](WindowInfo* w, WindowInfo*) { run(w, {UNDO_DELETE}); }}},
        {"paragraph formatting and justifying",
         {"aa bb", "cc dd ee ff gg", "hh", "", "ii", "jj"},
         {},
         [](WindowInfo*, WindowInfo*) { mode_settings.RightMargin = 8; },
         {[](WindowInfo* w, WindowInfo*) { run(w, {FORMAT_PARAGRAPH}); },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 1, 0);
              here();
              run(w, {FORMAT_TEXT});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 1, 0);
              here();
              run(w, {RIGHT_JUSTIFY});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 2, 0);
              here();
              run(w, {CENTER_JUSTIFY, LINE_DOWN});
          }}},
        {"line, stream and box blocks in one file",
         {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) {
              mark_lines(w, 1, 2);
              place_cursor(w, 4, 0);
              here();
              run(w, {COPY_BLOCK});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark_lines(w, 1, 2);
              place_cursor(w, 6, 0);
              here();
              run(w, {MOVE_BLOCK});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark_lines(w, 2, 3);
              here();
              run(w, {DELETE_BLOCK});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark(w, MARK_STREAM, 1, 2, 2, 3);
              place_cursor(w, 3, 1);
              here();
              run(w, {MOVE_BLOCK});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark(w, MARK_BOX, 1, 1, 3, 2);
              here();
              run(w, {DELETE_BLOCK});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark(w, MARK_BOX, 1, 0, 2, 1);
              place_cursor(w, 3, 2);
              here();
              run(w, {KOPY_BLOCK});
          }}},
        {"transforms, tabs and sort",
         {"Delta\tx", "alpha\t\ty", "Charlie", "bravo"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) {
              // The block stays marked after this step: the two transforms that follow work on it
              // without marking again.
              mark_lines(w, 1, 4);
              here();
              run(w, {BLOCK_UPPER_CASE});
          },
          [](WindowInfo* w, WindowInfo*) { run(w, {BLOCK_ROT13}); },
          [](WindowInfo* w, WindowInfo*) { run(w, {BLOCK_EXPAND_TABS}); },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 3, 0);
              here();
              run(w, {TAB, LINE_DOWN});
          },
          [](WindowInfo* w, WindowInfo*) { sort_box(w, 1, 0, 4, 3, "\"a\""); }}},
        {"a sort of cut lines: the key array's relink gives back the order and the flags",
         {"dd", "cc", "bb", "aa", "zz"},
         {},
         cut_lines_one_and_three,
         {[](WindowInfo* w, WindowInfo*) { sort_box(w, 1, 0, 4, 1, "\"a\""); },
          [](WindowInfo* w, WindowInfo*) { sort_box(w, 2, 0, 5, 1, "\"d\""); }}},
        {"a piece whose next piece goes ends its file line, and gets it back",
         {"ab", "cd", "ef", "gh", "ij"},
         {},
         cut_lines_one_and_three,
         {[](WindowInfo* w, WindowInfo*) {
              // "cd" is the second piece of the file line "abcd". With it gone, "ab" has to get a
              // line end of its own, and Undo has to take that away again.
              place_cursor(w, 2, 0);
              here();
              run(w, {DELETE_LINE});
          },
          [](WindowInfo* w, WindowInfo*) {
              mark_lines(w, 3, 3);
              place_cursor(w, 1, 0);
              here();
              run(w, {MOVE_BLOCK});
          }}},
        {"replace-all, date stamp, line ends",
         {"WindowInfo a", "b", "the WindowInfo and WindowInfo"},
         {},
         nullptr,
         {[](WindowInfo* w, WindowInfo*) {
              use_test_keys("\"f\" \"WindowInfo\" enter \"wndInfo\" enter \"n\" \"c\"");
              run(w, {REPLACE_STRING});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 2, 1);
              here();
              // The stamp depends on the clock. That does no harm, because Redo is compared with
              // the text this same run produced, not with a fixed string.
              run(w, {DATE_TIME_STAMP, LINE_DOWN});
          },
          [](WindowInfo* w, WindowInfo*) { run(w, {TOGGLE_CRLF}); }}},
        {"markers ride with the lines",
         {"one", "two", "three", "four"},
         {},
         [](WindowInfo* w, WindowInfo*) {
             place_cursor(w, 3, 2);
             here();
             run(w, {SET_MARK1});
             place_cursor(w, 4, 1);
             here();
             run(w, {SET_MARK2});
         },
         {[](WindowInfo* w, WindowInfo*) {
              // Deleting "one" moves the marked lines up, from 3 and 4 to 2 and 3, and Undo has to
              // move the markers back down.
              place_cursor(w, 1, 0);
              here();
              run(w, {DELETE_LINE});
          },
          [](WindowInfo* w, WindowInfo*) {
              place_cursor(w, 2, 0);
              here();
              run(w, {DELETE_LINE}); // the line marker 1 was on
          },
          [](WindowInfo* w, WindowInfo*) { run(w, {RTURN}); }}},
        {"a block moved and copied between two files",
         {"a1", "a2", "a3"},
         {"b1", "b2"},
         nullptr,
         {[](WindowInfo* a, WindowInfo* b) {
              // Marked in one file and moved into the other, so a single command changes both, and
              // one Undo has to restore both.
              mark_lines(a, 1, 2);
              place_cursor(b, 2, 0);
              here();
              run(b, {MOVE_BLOCK});
          },
          [](WindowInfo* a, WindowInfo* b) {
              mark(b, MARK_STREAM, 1, 1, 2, 1);
              place_cursor(a, 1, 1);
              here();
              run(a, {MOVE_BLOCK});
          },
          [](WindowInfo* a, WindowInfo* b) {
              // Only the target file gets new text here, as the block is copied. This step is
              // undone from the window of a, the file it changed.
              mark_lines(b, 1, 1);
              place_cursor(a, 1, 0);
              here();
              run(a, {COPY_BLOCK});
          }}},
    };
    return all;
}

// Adds up the steps of both files, since a command on two files may enter its change in either
// history. b may be null.
size_t steps_of(const FileInfo* a, const FileInfo* b) {
    return history_undo_steps(a) + (b != nullptr ? history_undo_steps(b) : 0);
}
} // namespace

// Runs each scenario forward, keeping the state before every step, then undoes the steps from last
// to first and compares each result with the state kept for it. Afterwards it redoes everything
// and expects the edited text again. Undo and Redo are thus checked against what was seen in the
// same run, not against texts written out by hand.
TEST(History, EveryKindOfChangeUndoesToTheTextBeforeItAndRedoes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        reset_editor_state();
        FileInfo* a = make_file(c.lines, "a.txt");
        WindowInfo* wa = make_window(a, 0, 11);
        FileInfo* b = c.second.empty() ? nullptr : make_file(c.second, "b.txt");
        WindowInfo* wb = b != nullptr ? make_window(b, 12, 23) : nullptr;
        editor_status.current_window = wa;
        // The setup may move the cursor and run commands, so it has to wait until the files and
        // windows exist.
        if (c.setup)
            c.setup(wa, wb);
        // The state before each step, of each file, with the window the step ends in.
        std::vector<std::pair<Seen, Seen>> before;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            // A first guess at the state to restore, right for steps that change the text where
            // the cursor already is. The others replace it through here().
            before.push_back({seen(a, wa), b != nullptr ? seen(b, wb) : Seen{}});
            change_begins = [&] {
                before.back() = {seen(a, wa), b != nullptr ? seen(b, wb) : Seen{}};
            };
            // Counted after seen() has stored the buffer, or typing left over from the step before
            // would be counted as part of this one.
            const size_t count = steps_of(a, b);
            c.steps[i](wa, wb);
            (void)seen(a, wa); // stores the buffer into the step
            const size_t made = steps_of(a, b) - count;
            // Without an entry, each later Undo would go one step too far back and be compared
            // with the wrong state.
            EXPECT_GE(made, 1u) << "the step made no history";
            // With two files one command can add an entry to both histories, so the exact count is
            // checked for single files alone.
            if (b == nullptr) {
                EXPECT_EQ(made, 1u) << "one step made several";
            }
        }
        // The function refers to before, which ends with this scenario, and the setup of the next
        // one may call here(). It has to be cleared first.
        change_begins = nullptr;
        const std::string edited_a = bytes_of(a);
        const std::string edited_b = b != nullptr ? bytes_of(b) : "";
        // Tests i and then lowers it, so three steps are undone as 2, 1, 0 without the unsigned
        // counter wrapping inside the loop.
        for (size_t i = c.steps.size(); i-- > 0;) {
            SCOPED_TRACE("undo of step " + std::to_string(i));
            // With two files, from either: a step of both is undone from both.
            WindowInfo* w = b != nullptr && i % 2 == 1 ? wb : wa;
            ASSERT_EQ(run_command(w, UNDO), 0);
            Seen now_a = seen(a, w);
            Seen want_a = before[i].first;
            if (b != nullptr) {
                // The cursor goes back in the window that made the step; here, only the text.
                now_a.line = want_a.line = 0;
                now_a.col = want_a.col = 0;
                Seen now_b = seen(b, w);
                Seen want_b = before[i].second;
                now_b.line = want_b.line = 0;
                now_b.col = want_b.col = 0;
                EXPECT_EQ(now_b, want_b);
            }
            EXPECT_EQ(now_a, want_a);
            // Both windows are checked, including the one that did not run the Undo, since the
            // lines under it may have changed too.
            EXPECT_TRUE(window_on_line(wa, wa->line_number));
            if (wb != nullptr) {
                EXPECT_TRUE(window_on_line(wb, wb->line_number));
            }
        }
        EXPECT_EQ(steps_of(a, b), 0u);
        EXPECT_EQ(run_command(wa, UNDO), -1); // "Nothing to undo"
        EXPECT_EQ(a->modified, 0);
        // Redoes from a as long as it has steps and from b after that. With one file the sum is
        // that of a alone, so the null wb is never picked.
        while (history_redo_steps(a) + (b != nullptr ? history_redo_steps(b) : 0) > 0)
            ASSERT_EQ(run_command(history_redo_steps(a) > 0 ? wa : wb, REDO), 0);
        EXPECT_EQ(bytes_of(a), edited_a);
        if (b != nullptr) {
            EXPECT_EQ(bytes_of(b), edited_b);
        }
        // The text decides: steps that together lead back to the starting bytes must leave the
        // file unmodified.
        EXPECT_EQ(a->modified, edited_a != before[0].first.bytes ? 1 : 0);
    }
}

// The save point lies after two deletions, with the file empty. Undo moves away from it and sets
// modified even though no new edit was made; Redo comes back to it and clears modified again.
TEST(History, SaveKeepsTheHistoryAndTheSavePointClearsModified) {
    reset_editor_state();
    FileInfo* file = make_file({"one", "two"});
    WindowInfo* w = make_window(file);
    run_command(w, DELETE_LINE);
    run_command(w, DELETE_LINE);
    file->modified = 0; // what a save leaves
    run_command(w, LINE_DOWN);
    ASSERT_EQ(run_command(w, UNDO), 0);
    EXPECT_EQ(file->modified, 1);
    EXPECT_EQ(bytes_of(file), "two|");
    ASSERT_EQ(run_command(w, REDO), 0);
    EXPECT_EQ(file->modified, 0);
    EXPECT_EQ(bytes_of(file), "");
    // A new change after an undo drops what could be redone.
    ASSERT_EQ(run_command(w, UNDO), 0);
    type_text(w, "x");
    // Leaving the line stores the typed "x". From then on it is a change of its own, and the
    // deletion undone before can no longer be redone.
    run_command(w, LINE_DOWN);
    EXPECT_EQ(history_redo_steps(file), 0u);
    EXPECT_EQ(run_command(w, REDO), -1);
}

TEST(History, OtherWindowsKeepTheirLineNumbers) {
    reset_editor_state();
    FileInfo* file = make_file({"a", "b", "c", "d", "e"});
    std::vector<WindowInfo*> w = windows_on_lines(file, {1, 4, 5});
    w[2]->visible = 0; // a hidden one too
    run_command(w[0], DELETE_LINE);
    run_command(w[0], DELETE_LINE);
    // As for the deletions themselves, the other windows keep their numbers, on the lines now
    // there, with the offsets of those lines.
    ASSERT_EQ(run_command(w[0], UNDO), 0);
    EXPECT_TRUE(window_on_line(w[1], 4));
    EXPECT_TRUE(window_on_line(w[2], 4));
    ASSERT_EQ(run_command(w[0], UNDO), 0);
    EXPECT_TRUE(window_on_line(w[0], 1));
    EXPECT_TRUE(window_on_line(w[1], 4));
    EXPECT_TRUE(window_on_line(w[2], 4));
    EXPECT_EQ(file_lines(file), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    ASSERT_EQ(run_command(w[0], REDO), 0);
    ASSERT_EQ(run_command(w[0], REDO), 0);
    EXPECT_TRUE(window_on_line(w[1], 4));
    EXPECT_EQ(file_lines(file), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(History, ABoundedHistoryDropsItsOldestStepsAndAStepTooBigStillRuns) {
    reset_editor_state();
    FileInfo* file = make_file({"a", "b", "c", "d", "e", "f", "g", "h"});
    WindowInfo* w = make_window(file);
    // The limit is set relative to what the history already takes up, so the room left does not
    // depend on that amount.
    history_set_limit(history_bytes() + 12000); // room for a few steps of one line each
    for (int i = 0; i < 8; ++i) {
        place_cursor(w, 1, 0);
        run_command(w, DELETE_LINE);
    }
    EXPECT_TRUE(history_cut(file));
    // How many steps fit depends on the size of an entry, so the test asks just for some kept and
    // some dropped, and uses the number found from here on.
    const size_t kept = history_undo_steps(file);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 8u);
    EXPECT_EQ(bytes_of(file), "");
    // What is kept still undoes, newest first, and the history ends where it was cut.
    for (size_t i = 0; i < kept; ++i)
        ASSERT_EQ(run_command(w, UNDO), 0);
    EXPECT_EQ(run_command(w, UNDO), -1);
    // One line comes back per Undo: if three steps were kept, the file now has three lines, "f",
    // "g" and "h".
    EXPECT_EQ(file->line_count, static_cast<int32_t>(kept));
    // A step bigger than the whole history is carried out, and the history ends there.
    history_set_limit(100);
    // Marks the whole file as it now stands, so deleting the block leaves no lines. The deletion
    // must still return 0 although it cannot be undone.
    mark_lines(w, 1, static_cast<int32_t>(kept));
    ASSERT_EQ(run_command(w, DELETE_BLOCK), 0);
    EXPECT_EQ(file->line_count, 0);
    EXPECT_EQ(history_undo_steps(file), 0u);
    EXPECT_EQ(run_command(w, UNDO), -1);
    // Takes away the limit of 100 set above, so that it does not stay in force for tests that run
    // later.
    history_set_limit(0);
}
