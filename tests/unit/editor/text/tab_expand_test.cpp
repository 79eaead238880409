// Tab expansion for display and editing, compression, and the column conversions.

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
std::string span(TextSpan s) {
    return std::string(s.text, s.length);
}
std::string expanded() {
    return std::string(editor_status.expand_buffer, editor_status.expand_length);
}
} // namespace

class TabExpand : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        mode_settings.PTabSize = 8;
        mode_settings.InflateTabs = 1;
        mode_settings.DisplayEndOfLine = 0;
    }
};

TEST_F(TabExpand, DisplayExpansionMarksTabsOnlyWithTheEndOfLineMark) {
    struct Case {
        const char* text;
        int16_t tab_size;
        int16_t mark;
        std::string shown;
    } cases[] = {
        {"a\tb", 8, 0, "a       b"},
        {"a\tb", 8, 1, "a\t      b"},
        {"\t", 4, 0, "    "},
        {"abcd\tx", 4, 0, "abcd    x"}, // a tab on a stop advances a whole interval
        {"", 8, 1, ""},
    };
    for (const Case& c : cases) {
        mode_settings.PTabSize = c.tab_size;
        mode_settings.DisplayEndOfLine = c.mark;
        std::string text = c.text;
        int16_t n = expand_tabs(text.data(), static_cast<int>(text.size()));
        EXPECT_EQ(n, static_cast<int16_t>(c.shown.size())) << c.text;
        EXPECT_EQ(expanded(), c.shown) << c.text;
    }
}

TEST_F(TabExpand, ExpansionStopsAtTheLineLimit) {
    // 1035 letters and a tab: the tab would reach column 1040, so expansion stops there.
    std::string text(1035, 'x');
    text += "\tyz";
    EXPECT_EQ(expand_tabs(text.data(), static_cast<int>(text.size())), 1035);
    std::string tabs(200, '\t');
    EXPECT_EQ(expand_tabs(tabs.data(), static_cast<int>(tabs.size())), 1032);
    std::string long_text(2000, 'y');
    EXPECT_EQ(expand_tabs(long_text.data(), static_cast<int>(long_text.size())), 1040);
}

TEST_F(TabExpand, NullTextExpandsToNothing) {
    EXPECT_EQ(expand_tabs(nullptr, 0), 0);
    EXPECT_EQ(expanded_copy(nullptr, 0).length, 0);
    EXPECT_EQ(compress_tabs(nullptr, 0).length, 0);
}

TEST_F(TabExpand, ExpandedCopyIsPureSpaces) {
    mode_settings.DisplayEndOfLine = 1;
    EXPECT_EQ(span(expanded_copy("\tx", 2)), "        x");
    mode_settings.InflateTabs = 0;
    const char* text = "\tx";
    TextSpan same = expanded_copy(text, 2);
    EXPECT_EQ(same.text, text);
    EXPECT_EQ(same.length, 2);
}

TEST_F(TabExpand, CompressionTurnsBlanksIntoTabsAtStops) {
    struct Case {
        std::string text;
        std::string compressed;
    } cases[] = {
        {"        x", "\tx"},
        {"       x", "       x"},
        {"a       b", "a\tb"},
        {"a      b", "a      b"},   // the run does not reach the stop
        {"abcdefg b", "abcdefg b"}, // one blank before a stop stays a space
        {"                x", "\t\tx"},
        {"          x", "\t  x"},
        {"x        ", "x\t "},            // trailing blanks too
        {"\"a        b", "\"a        b"}, // nothing after a double quote
        {"a        'b        c", "a\t 'b        c"},
        {"  \tx", "  \tx"}, // blanks before a tab stay
        {"ab\t        c", "ab\t\tc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(span(compress_tabs(c.text.data(), static_cast<int>(c.text.size()))), c.compressed)
            << c.text;
}

TEST_F(TabExpand, CompressionHonoursTheTabSize) {
    mode_settings.PTabSize = 4;
    EXPECT_EQ(span(compress_tabs("    x   y", 9)), "\tx\ty");
}

TEST_F(TabExpand, LineBufferGoesThroughSpacesAndBack) {
    FileInfo* file = make_file({"\tif (x)"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    expand_line_buffer();
    EXPECT_EQ(std::string(editor_status.line_buffer, editor_status.buffer_length),
              "        if (x)");
    // One character typed at the end, then compressed for storing.
    editor_status.line_buffer[editor_status.buffer_length++] = ';';
    compress_line_buffer();
    EXPECT_EQ(std::string(editor_status.line_buffer, editor_status.buffer_length), "\tif (x);");
}

TEST_F(TabExpand, EightSpaceIndentIsStoredAsATabAfterTyping) {
    FileInfo* file = make_file({"        x"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    expand_line_buffer();
    editor_status.line_buffer[editor_status.buffer_length++] = 'y';
    compress_line_buffer();
    ASSERT_EQ(store_line(w->current_line, w, 1), 0);
    EXPECT_EQ(file_lines(file)[0], "\txy");
}

TEST_F(TabExpand, WithoutInflationNothingChanges) {
    mode_settings.InflateTabs = 0;
    FileInfo* file = make_file({"        \tx"});
    WindowInfo* w = make_window(file);
    load_line(w->current_line);
    expand_line_buffer();
    compress_line_buffer();
    EXPECT_EQ(std::string(editor_status.line_buffer, editor_status.buffer_length), "        \tx");
    EXPECT_EQ(column_of_index("\t\tx", 3, 2), 2);
    EXPECT_EQ(index_of_column("\t\tx", 3, 9), 9);
}

TEST_F(TabExpand, ColumnOfIndex) {
    struct Case {
        const char* text;
        int index;
        int column;
    } cases[] = {
        {"abc", 0, 0},  {"abc", 2, 2},    {"a\tb", 1, 8}, // a tab counts to just after it
        {"a\tb", 2, 8}, {"\t\tx", 2, 16}, {"ab", 5, 5},   // past the end: one column each
        {"a\t", 4, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_of_index(c.text, static_cast<int>(std::strlen(c.text)), c.index), c.column)
            << c.text << " " << c.index;
    EXPECT_EQ(column_of_index(nullptr, 0, 7), 7);
    EXPECT_EQ(column_of_index("a\tb", 1), 8);
    EXPECT_EQ(column_of_index("a\tb", 2), 8);
}

TEST_F(TabExpand, IndexOfColumn) {
    struct Case {
        const char* text;
        int column;
        int index;
    } cases[] = {
        {"abc", 1, 1},  {"a\tb", 0, 0}, {"a\tb", 1, 1}, {"a\tb", 7, 1}, // inside the tab
        {"a\tb", 8, 2}, {"a\tb", 9, 3}, {"abc", 40, 3},                 // beyond the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(index_of_column(c.text, static_cast<int>(std::strlen(c.text)), c.column), c.index)
            << c.text << " " << c.column;
    EXPECT_EQ(index_of_column(nullptr, 0, 12), 12);
}

// In a UTF-8 file columns count cells: 中 takes two, é (two bytes) and e with a combining
// accent (three) one, a byte that starts no sequence one; tabs reach stops counted so.
TEST_F(TabExpand, Utf8TextCountsCells) {
    FileInfo* file = make_file({""});
    file->encoding = ENCODING_UTF8;
    editor_status.current_file = file;
    struct Case {
        const char* text;
        int index;
        int column;
    } columns[] = {
        {"\xe4\xb8\xad\tx", 3, 8}, // the tab after the wide character: to column 8
        {"\xe4\xb8\xad\tx", 4, 8}, // x
        {"e\xcc\x81z", 3, 1},      // z after the accented e
        {"e\xcc\x81z", 1, 0},      // inside the character: where it is shown
        {"\x81\tz", 2, 8},         // a raw byte, then a tab
        {"\xc3\xa9", 4, 3},        // past the end: a column each
    };
    for (const Case& c : columns)
        EXPECT_EQ(column_of_index(c.text, static_cast<int>(std::strlen(c.text)), c.index), c.column)
            << c.text << " " << c.index;
    struct Back {
        const char* text;
        int column;
        int index;
    } indexes[] = {
        {"\xe4\xb8\xad\tx", 1, 0}, // the wide character's second cell
        {"\xe4\xb8\xad\tx", 5, 3}, // inside the tab
        {"\xe4\xb8\xad\tx", 8, 4},
        {"e\xcc\x81z", 1, 3},
    };
    for (const Back& c : indexes)
        EXPECT_EQ(index_of_column(c.text, static_cast<int>(std::strlen(c.text)), c.column), c.index)
            << c.text << " " << c.column;

    // Expanded for the screen and compressed back; the tab after a wide character is six
    // blanks, and a line that fills the longest is never cut inside a character.
    std::string wide = "\xe4\xb8\xad\tx";
    EXPECT_EQ(span(expanded_copy(wide.data(), static_cast<int>(wide.size()))),
              "\xe4\xb8\xad      x");
    std::string spaced = "\xe4\xb8\xad      x";
    EXPECT_EQ(span(compress_tabs(spaced.data(), static_cast<int>(spaced.size()))), wide);
    std::string full(1038, 'a');
    full += "\xe2\x82\xac";
    EXPECT_EQ(expand_tabs(full.data(), static_cast<int>(full.size())), 1038);

    // The same bytes in a code-page-437 file: a byte a column, as before.
    file->encoding = ENCODING_CP437;
    EXPECT_EQ(column_of_index(wide.data(), static_cast<int>(wide.size()), 3), 8);
    EXPECT_EQ(column_of_index(wide.data(), static_cast<int>(wide.size()), 4), 8);
    EXPECT_EQ(index_of_column(wide.data(), static_cast<int>(wide.size()), 1), 1);
    {
        // A painter names the file it measures.
        FileInfo* other = make_file({""}, "other.txt");
        other->encoding = ENCODING_UTF8;
        editor_status.current_file = file;
        const MeasuredFile measured(other);
        EXPECT_EQ(index_of_column(wide.data(), static_cast<int>(wide.size()), 1), 0);
    }
    EXPECT_EQ(index_of_column(wide.data(), static_cast<int>(wide.size()), 1), 1);
}
