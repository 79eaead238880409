// Find and replace: the skip tables, both scans, the wrapped passes, the replace run's
// anchor, ParenBalance.
#include "common/function_codes.hpp"
#include "editor/search/find.hpp"
#include "editor/search/replace.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"
#include "tests/support/editing_fixture.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
void set_find_pattern(const char* text, int16_t search_case = IGNORE) {
    EditorStatus& es = editor_status;
    mode_settings.InitialCaseMode = search_case;
    std::strcpy(es.find_pattern.text, text);
    es.find_pattern.undefined = 0;
    build_search_tables();
}

class Search : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
};
} // namespace

TEST_F(Search, TablesUnderBothCases) {
    struct Case {
        const char* pattern;
        int16_t search_case;
        uint8_t byte;
        int forward_skip;
        int backward_skip;
        int forward_rematch;
        int backward_rematch;
    } cases[] = {
        {"abcab", MATCH, 'a', 1, 0, 3, -3},  // a last at 3, first at 0
        {"abcab", MATCH, 'b', 0, -1, 3, -3}, // the last character holds 0
        {"abcab", MATCH, 'z', 5, -5, 3, -3}, // absent: the whole length
        {"aaaa", MATCH, 'a', 0, 0, 1, -1},   // repeated letters: shifts of one
        {"x", MATCH, 'x', 0, 0, 1, -1},      // one character
        {"x", MATCH, 'y', 1, -1, 1, -1},
        {"Abca", IGNORE, 'a', 0, 0, 3, -3}, // the other case gets the same entry
        {"Abca", IGNORE, 'A', 0, 0, 3, -3},
        {"Abca", MATCH, 'A', 3, 0, 4, -4}, // exact: A and a differ
        {"Abca", MATCH, 'a', 0, -3, 4, -4},
        {"\x82z", IGNORE, 0x82, 1, 0, 2, -2}, // byte 130 has no other case
        {"\x82z", IGNORE, 0x90, 2, -2, 2, -2},
    };
    for (const Case& c : cases) {
        set_find_pattern(c.pattern, c.search_case);
        const SearchPattern& p = editor_status.find_pattern;
        SCOPED_TRACE(std::string(c.pattern) + " byte " + std::to_string(c.byte));
        EXPECT_EQ(p.length, static_cast<int16_t>(std::strlen(c.pattern)));
        EXPECT_EQ(p.forward_skip[c.byte], c.forward_skip);
        EXPECT_EQ(p.backward_skip[c.byte], c.backward_skip);
        EXPECT_EQ(p.forward_rematch, c.forward_rematch);
        EXPECT_EQ(p.backward_rematch, c.backward_rematch);
    }
}

TEST_F(Search, EmptyTextIsNeverScannedFor) {
    set_find_pattern("");
    EXPECT_NE(editor_status.find_pattern.undefined, 0);
    FileInfo* file = make_file({"abc"});
    int32_t n = 1;
    int col = 0;
    EXPECT_EQ(scan_forward(file->first_line, n, col), nullptr);
}

TEST_F(Search, SeizeTextBecomesTheFindText) {
    EditorStatus& es = editor_status;
    std::strcpy(es.find_pattern.text, "old");
    es.find_pattern.undefined = 0;
    std::strcpy(es.seize_pattern.text, "seized");
    es.seize_pattern.undefined = 0;
    es.command = REPEAT_SEARCH_AND_SEIZE;
    build_search_tables();
    EXPECT_STREQ(es.find_pattern.text, "seized");
    EXPECT_EQ(es.find_pattern.length, 6);
}

TEST_F(Search, ScansFindLeftmostForwardAndRightmostBackward) {
    struct Case {
        std::vector<std::string> lines;
        const char* pattern;
        int16_t search_case;
        int32_t start_line;
        int start_col; // forward: first column; backward: last character of the candidate
        bool forward;
        int32_t want_line; // 0: not found
        int want_col;
    } cases[] = {
        {{"ab", "abc"}, "abc", MATCH, 1, 0, true, 2, 0},     // shorter line passed over
        {{"abc"}, "abc", MATCH, 1, 0, true, 1, 0},           // as long as the line
        {{"xxabcabc"}, "abc", MATCH, 1, 0, true, 1, 2},      // leftmost
        {{"xxabcabc"}, "abc", MATCH, 1, 3, true, 1, 5},      // from the start column on
        {{"xxabcabc"}, "abc", MATCH, 1, 5, true, 1, 5},      // a match at the start column
        {{"xxabcabc"}, "abc", MATCH, 1, 6, true, 0, 0},      // nothing after it
        {{"aaab"}, "aab", MATCH, 1, 0, true, 1, 1},          // rematch after a near miss
        {{"", "zzABc"}, "abc", IGNORE, 1, 0, true, 2, 2},    // folded, at the line's end
        {{"zzABc"}, "abc", MATCH, 1, 0, true, 0, 0},         // exact case
        {{"\x90"}, "\x82", IGNORE, 1, 0, true, 0, 0},        // 130 is not 144
        {{"abcabc"}, "abc", MATCH, 1, 5, false, 1, 3},       // rightmost
        {{"abcabc"}, "abc", MATCH, 1, 4, false, 1, 0},       // ending at column
        {{"abcxx", "abx"}, "abc", MATCH, 2, 2, false, 1, 0}, // previous line from its end
        {{"abc", "ab"}, "abc", MATCH, 2, 1, false, 1, 0},    // shorter line passed over
        {{"ABCabc"}, "abc", IGNORE, 1, 2, false, 1, 0},      // the start column itself
        {{"xabc"}, "abc", MATCH, 1, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(c.lines);
        set_find_pattern(c.pattern, c.search_case);
        SCOPED_TRACE(std::string(c.pattern) + (c.forward ? " forward from " : " backward from ") +
                     std::to_string(c.start_line) + ":" + std::to_string(c.start_col));
        int32_t n = c.start_line;
        int col = c.start_col;
        LineNode* start = line_at(file, c.start_line);
        LineNode* hit = c.forward ? scan_forward(start, n, col) : scan_backward(start, n, col);
        if (c.want_line == 0) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit, line_at(file, c.want_line));
        EXPECT_EQ(n, c.want_line);
        EXPECT_EQ(col, c.want_col);
    }
}

TEST_F(Search, WrappedPassesRejectTheCursorPosition) {
    struct Case {
        std::vector<std::string> lines;
        int32_t line;
        int col;
        bool forward;
        int32_t want_line; // 0: not found
        int want_col;
        bool wrapped;
    } cases[] = {
        {{"key"}, 1, 0, true, 0, 0, true}, // only at the cursor
        {{"key"}, 1, 0, false, 0, 0, true},
        {{"key x key"}, 1, 6, true, 1, 0, true},        // before the cursor, same line
        {{"key x key"}, 1, 0, false, 1, 6, true},       // after the cursor, same line
        {{"a key", "b", "c"}, 3, 0, true, 1, 2, true},  // wrapped from the end
        {{"a", "b", "key c"}, 1, 0, false, 3, 0, true}, // wrapped from the top
        {{"a", "key", "c"}, 1, 0, true, 2, 0, false},
        {{"a", "key", "c"}, 4, 0, true, 2, 0, true}, // from the end-of-file line
        {{"a", "key", "c"}, 4, 0, false, 2, 0, false},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(c.lines);
        WindowInfo* window = make_window(file);
        set_find_pattern("key");
        place_cursor(window, c.line, c.col);
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.col) +
                     (c.forward ? " forward" : " backward"));
        int32_t n = 0;
        int col = 0;
        LineNode* hit =
            c.forward ? find_next_wrapped(window, n, col) : find_previous_wrapped(window, n, col);
        EXPECT_EQ(editor_status.search_message_shown != 0, c.wrapped);
        editor_status.search_message_shown = 0;
        for (int32_t i = 1; i <= file->line_count; ++i) // no length stays changed
            EXPECT_EQ(line_at(file, i)->length(), static_cast<int16_t>(c.lines[i - 1].size()));
        if (c.want_line == 0) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(n, c.want_line);
        EXPECT_EQ(col, c.want_col);
        int64_t offset = 0;
        for (int32_t i = 1; i < n; ++i)
            offset += static_cast<int64_t>(c.lines[i - 1].size());
        EXPECT_EQ(window->line_offset, offset);
    }
}

TEST_F(Search, ReplaceRunsEndAtTheAnchor) {
    struct Case {
        std::vector<std::string> lines;
        const char* find;
        const char* with;
        bool forward;
        int32_t line;
        int col;
        std::vector<std::string> want;
    } cases[] = {
        // The replacement begins with the search string: each old one is replaced once.
        {{"x a", "a a"}, "a", "ab", true, 1, 0, {"x ab", "ab ab"}},
        // Held further right: the copy inside the anchor's replacement is met once more.
        {{"x", "a", "a"}, "a", "ba", true, 1, 0, {"x", "bba", "ba"}},
        // An empty replacement deletes them, one at column 0 included.
        {{"aab", "xa"}, "a", "", true, 1, 0, {"b", "x"}},
        // Backward, wrapping from the top to the end and stopping at the anchor.
        {{"a1", "a2", "a3"}, "a", "b", false, 2, 1, {"b1", "b2", "b3"}},
        {{"z", "cat"}, "cat", "dog", true, 1, 0, {"z", "dog"}},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        // Every wrap question is answered with c.
        use_test_keys("\"cccccccc\"");
        FileInfo* file = make_file(c.lines);
        WindowInfo* window = make_window(file);
        EditorStatus& es = editor_status;
        std::strcpy(es.replace_find_text, c.find);
        std::strcpy(es.replace_with_text, c.with);
        es.replace_mode = NO_PROMPT;
        es.command = REPLACE_STRING;
        set_find_pattern(c.find);
        place_cursor(window, c.line, c.col);
        SCOPED_TRACE(std::string(c.find) + " -> " + c.with);
        replace_run(window, c.forward);
        EXPECT_EQ(file_lines(file), c.want);
        EXPECT_TRUE(window_on_line(window, c.line));
    }
}

TEST_F(Search, ReplacementPastTheLongestLineIsRefused) {
    use_test_keys("\"c\" enter");
    FileInfo* file = make_file({"a", std::string(1039, 'x') + "a"});
    WindowInfo* window = make_window(file);
    EditorStatus& es = editor_status;
    std::strcpy(es.replace_find_text, "a");
    std::strcpy(es.replace_with_text, "bb");
    es.replace_mode = NO_PROMPT;
    es.command = REPLACE_STRING;
    set_find_pattern("a");
    place_cursor(window, 2, 0);
    EXPECT_EQ(replace_run(window, false), -1);
    // The line that would pass 1040 characters stays; the one before it is done first.
    EXPECT_EQ(file_lines(file)[1], std::string(1039, 'x') + "a");
}

TEST_F(Search, ParenBalance) {
    struct Case {
        std::vector<std::string> lines;
        int32_t line;
        int col;
        int16_t want_status;
        int32_t want_line;
        int want_col;
    } cases[] = {
        {{"f((a) b) c"}, 1, 1, 0, 1, 7},     // the outer group's closing one
        {{"f((a) b) c"}, 1, 7, 0, 1, 1},     // and back
        {{"x ( ]"}, 1, 2, -1, 1, 2},         // another kind does not count
        {{"s(\"(\") )"}, 1, 1, 0, 1, 7},     // quotes count like anything else
        {{"{", "  [x", "}"}, 1, 0, 0, 3, 0}, // over lines
        {{"{", "  [x", "}"}, 3, 0, 0, 1, 0},
        {{"{", "  }", "}"}, 3, 0, -1, 3, 0}, // the depth is not made up
        {{"abc"}, 1, 1, -1, 1, 1},           // not a bracket
    };
    for (const Case& c : cases) {
        reset_editor_state();
        FileInfo* file = make_file(c.lines);
        WindowInfo* window = make_window(file);
        place_cursor(window, c.line, c.col);
        SCOPED_TRACE(c.lines[0] + " from " + std::to_string(c.col));
        EXPECT_EQ(run_command(window, PAREN_BALANCE), c.want_status);
        EXPECT_EQ(window->line_number, c.want_line);
        EXPECT_EQ(window->line_col, c.want_col);
        EXPECT_TRUE(window_on_line(window, c.want_line));
    }
}
