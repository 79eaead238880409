// The status line: its layout, every field refresh, the free-memory figure.
#include "editor/display/status_line.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"
#include "tests/support/screen_probe.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Paints the status line into the simulated screen and reads it back by column. One group of tests
// checks the whole line and its layout at several widths; another changes a setting or count and
// refreshes a single field, which must clear its old text and leave its neighbours alone. The
// number formatters are also called directly with values too wide for their fields. Settings,
// counts, the memory budget and the screen are shared state, so the fixture resets the editor
// before each test.
int row() {
    return display_info.mode_line_row;
}
// Takes a width, while screen_text wants the last column included, hence the - 1.
std::string field(int col, int width) {
    return screen_text(row(), col, col + width - 1);
}

// 7 files, 12 windows, 123456 bytes free, and one setting of every mode field.
void sample_counts_and_modes() {
    editor_status.file_count = 7;
    editor_status.window_count = 12;
    // The free-memory field shows what is left of this budget, so setting it makes the figure
    // predictable.
    far_set_budget(123456);
    // The three tab settings share one field: smart tabs, no inflation and a size of 8 read as
    // "SD8".
    mode_settings.SmartTabMode = 1;
    mode_settings.InflateTabs = 0;
    mode_settings.PTabSize = 8;
    mode_settings.IndentMode = 1;
    mode_settings.InitialCaseMode = 1;
    mode_settings.SyncMode = 0;
    mode_settings.WordWrapMode = 0;
    mode_settings.TrimTrailingBlanks = 1;
    mode_settings.ControlZ = 0;
    mode_settings.InsertMode = 1;
}

} // namespace

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editor_state();
        use_distinct_colors();
    }
};

TEST_F(StatusLine, WholeLineLayout) {
    sample_counts_and_modes();
    paint_status_line();
    std::string want(80, ' ');
    place(want, 1, "F=7  W=12");
    place(want, 12, "m=123456");
    place(want, 22, "Tabs=SD8");
    place(want, 32, "Indent");
    place(want, 40, "Ignore");
    place(want, 66, "T");
    place(want, 79, "i");
    EXPECT_EQ(screen_row(row()), want);
    // Each of the 80 cells must have the mode line colour, blanks between the fields included.
    EXPECT_EQ(attribute_pattern(row(), 0, 79, distinct(ColorEntry::ModeLine), 0),
              std::string(80, '.'));
}

TEST_F(StatusLine, EachFieldFollowsItsMode) {
    struct Case {
        // Lambdas without captures convert to plain function pointers, so a row can hold both the
        // setting to change and the function that redraws it.
        void (*set)(int16_t);
        void (*show)();
        int16_t value;
        int col, width;
        const char* shown;
    } cases[] = {
        {[](int16_t v) { mode_settings.SmartTabMode = v; }, show_tab_modes, 0, 27, 1, "F"},
        {[](int16_t v) { mode_settings.InflateTabs = v; }, show_tab_modes, 1, 28, 1, "I"},
        {[](int16_t v) { mode_settings.PTabSize = v; }, show_tab_modes, 16, 29, 3, "16 "},
        {[](int16_t v) { mode_settings.PTabSize = v; }, show_tab_modes, 4, 29, 3, "4  "},
        {[](int16_t v) { mode_settings.IndentMode = v; }, show_indent, 0, 32, 6, "      "},
        {[](int16_t v) { mode_settings.InitialCaseMode = v; }, show_case, 2, 40, 6, "Match "},
        {[](int16_t v) { mode_settings.SyncMode = v; }, show_sync, 1, 48, 4, "Sync"},
        {[](int16_t v) { mode_settings.SyncMode = v; }, show_sync, 0, 48, 4, "    "},
        {[](int16_t v) { mode_settings.WordWrapMode = v; }, show_wrap, 1, 54, 2, "FW"},
        {[](int16_t v) { mode_settings.WordWrapMode = v; }, show_wrap, 2, 54, 2, "DW"},
        {[](int16_t v) { mode_settings.WordWrapMode = v; }, show_wrap, 0, 54, 2, "  "},
        {[](int16_t v) { mode_settings.TrimTrailingBlanks = v; }, show_trailing, 0, 66, 1, " "},
        {[](int16_t v) { mode_settings.ControlZ = v; }, show_control_z, 1, 77, 1, "Z"},
        {[](int16_t v) { mode_settings.InsertMode = v; }, show_insert, 0, 79, 1, "o"},
    };
    for (const Case& c : cases) {
        // The line is painted with the settings left by the case before, and then only the one
        // field is redrawn. The order of the rows therefore matters: tab size 4 follows 16, so "4
        // " shows that the 6 was erased, and the blank sync and wrap rows follow ones that showed
        // text.
        paint_status_line();
        c.set(c.value);
        c.show();
        EXPECT_EQ(field(c.col, c.width), c.shown) << "column " << c.col << " value " << c.value;
    }
}

TEST_F(StatusLine, CountsAreClearedBeforeTheyAreWritten) {
    show_file_count(12);
    // A shorter number after a longer one: without clearing, the field would read "32".
    show_file_count(3);
    EXPECT_EQ(field(3, 2), "3 ");
    show_window_count(10);
    show_window_count(9);
    EXPECT_EQ(field(8, 2), "9 ");
}

TEST_F(StatusLine, FreeMemoryWiderThanItsFieldIsShownInUnits) {
    struct Case {
        // Eight digits fit. Wider values are divided by 1024 until they do: 100000000 becomes
        // 97656K with the fraction dropped, and 17179869184 becomes 16384M because 16777216K would
        // take nine characters.
        uint64_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {99999999, "99999999"},
        {100000000, "97656K"},
        {17179869184ull, "16384M"},
        {1ull << 50, "1048576G"},
    };
    for (const Case& c : cases) {
        char text[24];
        format_memory(c.bytes, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.bytes;
    }
    far_set_budget(5000);
    show_free_memory();
    EXPECT_EQ(field(14, 8), "5000    ");
}

TEST_F(StatusLine, CharacterUnderTheCursor) {
    struct Case {
        std::string text;
        int16_t line_col;
        // The character, an equals sign, two hex digits and an x. With no character under the
        // cursor the equals sign stays and the rest is blank.
        std::string shown;
    } cases[] = {
        {"A", 0, "A=41x"},
        {"x\xc8", 1, "\xc8=c8x"},
        {"ab", 2, " =   "}, // beyond the end of the line
        {"", 0, " =   "},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        WindowInfo* w = make_window(make_file({c.text}));
        w->line_col = c.line_col;
        show_character(w);
        EXPECT_EQ(field(58, 5), c.shown) << c.text;
    }
}

TEST_F(StatusLine, CharacterComesFromTheLoadedBufferAndFollowsInflatedTabs) {
    WindowInfo* w = make_window(make_file({"a\tb"}));
    load_line(w->current_line);
    // Changes only the loaded copy of the line, so a Z on the screen proves that the buffer is
    // read and not the stored text.
    editor_status.line_buffer[0] = 'Z';
    show_character(w);
    EXPECT_EQ(field(58, 5), "Z=5ax");
    mode_settings.InflateTabs = 1;
    mode_settings.PTabSize = 8;
    // With stops every 8 columns the tab covers columns 1 to 7 and the b moves to column 8,
    // although it is the third character of the line.
    w->line_col = 5; // inside the tab
    show_character(w);
    EXPECT_EQ(field(58, 5), "\t=09x");
    w->line_col = 8;
    show_character(w);
    EXPECT_EQ(field(58, 5), "b=62x");
}

TEST_F(StatusLine, EndOfFileLineHasNoCharacter) {
    FileInfo* file = make_file({"a"});
    WindowInfo* w = make_window(file);
    w->current_line = file->last_line;
    w->line_number = 2;
    show_character(w);
    EXPECT_EQ(field(58, 5), " =   ");
}

TEST_F(StatusLine, SearchStatusWordsInTheirColour) {
    paint_status_line();
    show_search_status("wrapped...", distinct(ColorEntry::Wrapped));
    EXPECT_EQ(field(67, 10), "wrapped...");
    // The range takes one cell more on each side of the ten-cell field; the question marks show
    // that those neighbours did not take the colour.
    EXPECT_EQ(attribute_pattern(row(), 66, 77, distinct(ColorEntry::Wrapped), 0),
              "?" + std::string(10, '.') + "?");
    show_search_status("short", distinct(ColorEntry::ModeLine));
    // The shorter word is padded to the full ten cells, which removes the rest of "wrapped...".
    EXPECT_EQ(field(67, 10), "short     ");
}

TEST_F(StatusLine, CountsWiderThanTheirFieldAreShownInUnits) {
    struct Case {
        int64_t n;
        // Cells available for the count. It is shown in full if it fits, otherwise in units of
        // 1000: 3001 stays whole in 4 cells but becomes 3K in 3. A decimal appears where there is
        // room for it, as in 12.3M, and a count that fits in no form fills the width with # signs.
        int width;
        const char* shown;
    } cases[] = {
        {9999999, 7, "9999999"}, {12345678, 7, "12.3M"}, {123456789, 7, "123M"},
        {2147483647, 7, "2.1G"}, {999, 3, "999"},        {1000, 3, "1K"},
        {3001, 3, "3K"},         {3001, 4, "3001"},      {54321, 4, "54K"},
        {5432, 3, "5K"},         {5432, 1, "#"},         {12999, 3, "12K"}, // cut, never rounded up
        {32767, 3, "32K"},       {99999, 4, "99K"},      {100, 2, "##"},    // no form fits
        {INT64_MAX, 7, "9.2E"},
    };
    for (const Case& c : cases) {
        char text[24];
        format_count(c.n, c.width, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.n << " in " << c.width;
    }
}

TEST_F(StatusLine, LargeCountsEndBeforeTheNextLabel) {
    editor_status.file_count = 3001;
    editor_status.window_count = 12345;
    paint_status_line();
    // The file count has two cells before the blank and the W label, and the window count three
    // before the m label, so 3001 and 12345 must shrink to 3K and 12K.
    EXPECT_EQ(field(1, 13), "F=3K W=12K m=");
    show_file_count(5);
    // Going back to one digit clears the K and leaves the next label in place.
    EXPECT_EQ(field(1, 7), "F=5  W=");
}

TEST_F(StatusLine, AtOtherWidthsFieldsKeepTheirColumnsOrAreLeftOut) {
    struct Case {
        int columns;
        std::vector<std::pair<int, const char*>> fields; // column and text, on blanks
    } cases[] = {
        // Wider: the same columns, the insert letter in column 79, the rest blank.
        {120,
         {{1, "F=7  W=12"},
          {12, "m=123456"},
          {22, "Tabs=SD8"},
          {32, "Indent"},
          {40, "Ignore"},
          {66, "T"},
          {79, "i"}}},
        // Narrower: what does not fit before the letter, now in the last column, is left
        // out from the right.
        {60,
         {{1, "F=7  W=12"},
          {12, "m=123456"},
          {22, "Tabs=SD8"},
          {32, "Indent"},
          {40, "Ignore"},
          {59, "i"}}},
        {40, {{1, "F=7  W=12"}, {12, "m=123456"}, {22, "Tabs=SD8"}, {32, "Indent"}, {39, "i"}}},
    };
    for (const Case& c : cases) {
        reset_editor_state();
        // The screen and the column count in display_info are set together, since the painting
        // goes by one and writes into the other.
        video_memory().resize(25, c.columns);
        display_info.screen_columns = static_cast<int16_t>(c.columns);
        sample_counts_and_modes();
        paint_status_line();
        // Neither of these fields is part of the expected line below 80 columns: they start at
        // columns 58 and 67, where they would run into the insert letter or past the edge, so the
        // calls must draw nothing there.
        show_character_field('A');
        show_search_status("wrapped...", 0x4E);
        std::string want(static_cast<size_t>(c.columns), ' ');
        for (const auto& [col, text] : c.fields)
            place(want, col, text);
        if (c.columns >= 80) {
            place(want, 58, "A=41x");
            place(want, 67, "wrapped...");
        }
        EXPECT_EQ(screen_text(row(), 0, c.columns - 1), want) << c.columns;
    }
    // The screen is global, so the standard one is put back; otherwise later tests would start
    // with 40 columns.
    video_memory() = Screen{};
}
