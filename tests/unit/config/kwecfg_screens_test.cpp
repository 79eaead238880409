// The rules of kwecfg's screens: colour steps, mode changes and texts, list movement, the key
// descriptions and their listing, and the help file's lines.
#include "common/names.hpp"
#include "common/shipped_configuration.hpp"
#include "config/color_editor.hpp"
#include "config/default_modes.hpp"
#include "config/help_installer.hpp"
#include "config/key_descriptions.hpp"
#include "config/list_window.hpp"
#include "config/screen_keys.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {
enum class Step { RIGHT, LEFT, PGDN, PGUP };

int step(Step how, int value, bool overscan) {
    switch (how) {
    case Step::RIGHT:
        return color_step_right(value, overscan);
    case Step::LEFT:
        return color_step_left(value, overscan);
    case Step::PGDN:
        return color_step_pgdn(value, overscan);
    case Step::PGUP:
        return color_step_pgup(value, overscan);
    }
    return -1;
}

// The form's field numbers, in screen order.
enum FormField {
    INSERT,
    INDENT,
    PTAB,
    LTAB,
    SMART_TAB,
    CTRL_Z_FIELD,
    LINE_ENDS,
    TRIM,
    DISPLAY_EOL,
    WORD_WRAP,
    LEFT_MARGIN,
    PARAGRAPH,
    RIGHT_MARGIN,
    CURSOR,
    BACKUPS,
    RULER,
    DATE,
    TIME,
    CASE_MODE,
};

ModeSettings margins(int left, int paragraph, int right) {
    ModeSettings modes = shipped_configuration().modes;
    modes.LeftMargin = static_cast<int16_t>(left);
    modes.ParagraphMargin = static_cast<int16_t>(paragraph);
    modes.RightMargin = static_cast<int16_t>(right);
    return modes;
}

ModeSettings with(int16_t ModeSettings::*field, int value) {
    ModeSettings modes = shipped_configuration().modes;
    modes.*field = static_cast<int16_t>(value);
    return modes;
}

std::string help_lines_of(const std::string& bytes, int& count) {
    static char lines[HELP_LINES][HELP_LINE_SIZE];
    std::memset(lines, 'x', sizeof lines);
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (bytes.empty())
        file = std::tmpfile();
    count = read_help_lines(file, lines);
    std::fclose(file);
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += std::string(lines[i]) + "|";
    return joined;
}
} // namespace

TEST(ColorEditor, StepsWrapWithinTheAttributesAndTheBorderColours) {
    const struct {
        Step how;
        int value;
        bool overscan;
        int expected;
    } cases[] = {
        {Step::RIGHT, 127, false, 0},    {Step::RIGHT, 0x0F, false, 0x10},
        {Step::LEFT, 0, false, 127},     {Step::LEFT, 0x10, false, 0x0F},
        {Step::RIGHT, 15, true, 0},      {Step::LEFT, 0, true, 15},
        {Step::PGUP, 0x07, false, 0x77}, {Step::PGUP, 0x17, false, 0x07},
        {Step::PGDN, 0x71, false, 0x01}, {Step::PGDN, 0x01, false, 0x11},
        {Step::PGUP, 9, true, 9},        {Step::PGDN, 9, true, 9},
        {Step::RIGHT, 200, false, 0},    {Step::LEFT, 200, false, 199}, // a value from a file
        {Step::PGDN, 0xC3, false, 0x03}, {Step::PGUP, 0xC3, false, 0xB3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step(c.how, c.value, c.overscan), c.expected)
            << static_cast<int>(c.how) << " on " << c.value << (c.overscan ? " (overscan)" : "");
}

TEST(DefaultModes, ArrowsCycleEachKindOfField) {
    const ModeSettings shipped = shipped_configuration().modes;
    const struct {
        const char* what;
        ModeSettings form;
        int field;
        bool right;
        int expected;
    } cases[] = {
        {"tab 520 right", with(&ModeSettings::PTabSize, 520), PTAB, true, 1},
        {"tab 1 left", with(&ModeSettings::LTabSize, 1), LTAB, false, 520},
        {"tab 8 left", with(&ModeSettings::LTabSize, 8), LTAB, false, 7},
        {"on/off 2", with(&ModeSettings::Ruler, 2), RULER, true, 0},
        {"on/off 0 left", with(&ModeSettings::Backups, 0), BACKUPS, false, 1},
        {"end of line 0", with(&ModeSettings::EndOfLineStyle, 0), LINE_ENDS, false, 1},
        {"end of line 1", with(&ModeSettings::EndOfLineStyle, 1), LINE_ENDS, true, 2},
        {"case 0", with(&ModeSettings::InitialCaseMode, 0), CASE_MODE, true, 1},
        {"case 2", with(&ModeSettings::InitialCaseMode, 2), CASE_MODE, false, 1},
        {"wrap 2 right", with(&ModeSettings::WordWrapMode, 2), WORD_WRAP, true, 0},
        {"wrap 0 left", with(&ModeSettings::WordWrapMode, 0), WORD_WRAP, false, 2},
        {"date 5 right", with(&ModeSettings::DateStyle, 5), DATE, true, 0},
        {"date 0 left", with(&ModeSettings::DateStyle, 0), DATE, false, 5},
        {"date 9 left", with(&ModeSettings::DateStyle, 9), DATE, false, 8},
        {"left below right", margins(70, 0, 71), LEFT_MARGIN, true, 71},
        {"left at right", margins(71, 0, 71), LEFT_MARGIN, true, 0},
        {"left 0 left", margins(0, 0, 71), LEFT_MARGIN, false, 70},
        {"paragraph 0 left", margins(0, 0, 71), PARAGRAPH, false, 70},
        {"left 0, right 0", margins(0, 0, 0), LEFT_MARGIN, false, 0},
        {"right 1038 right", margins(4, 9, 1038), RIGHT_MARGIN, true, 9},
        {"right 1038, margins 0", margins(0, 0, 1038), RIGHT_MARGIN, true, 0},
        {"right above both", margins(4, 9, 11), RIGHT_MARGIN, false, 10},
        {"right not above paragraph", margins(4, 9, 10), RIGHT_MARGIN, false, 1040},
        {"right not above left", margins(9, 4, 10), RIGHT_MARGIN, false, 1040},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mode_step(c.form, c.field, c.right), c.expected) << c.what;
    EXPECT_EQ(mode_step(shipped, INSERT, true), shipped.InsertMode == 0 ? 1 : 0);
}

TEST(DefaultModes, ValueTextsKeepTheirWidthAndBlanksForValuesWithoutOne) {
    const struct {
        int field;
        int value;
        const char* expected; // nullptr: nothing is written
    } cases[] = {
        {INSERT, 0, "Overwrite"},
        {INSERT, 1, "Insert   "},
        {INSERT, 2, "         "},
        {LINE_ENDS, 0, nullptr},
        {LINE_ENDS, 2, "LF  "},
        {LINE_ENDS, 3, "    "},
        {CASE_MODE, 0, "      "},
        {CASE_MODE, 2, "MATCH "},
        {DATE, 9, "          "},
        {DATE, -1, "          "},
        {WORD_WRAP, 2, "Dynamic left margin"},
        {PTAB, 8, "8  "},
        {PTAB, 520, "520"},
        {LEFT_MARGIN, 0, "1  "},
        {RIGHT_MARGIN, 1040, "1041"},
        {TIME, 1, "24_HOUR"},
    };
    for (const auto& c : cases) {
        char text[32];
        bool shown = mode_value_text(c.field, c.value, text, sizeof text);
        EXPECT_EQ(shown, c.expected != nullptr) << c.field << " " << c.value;
        if (shown && c.expected != nullptr) {
            EXPECT_STREQ(text, c.expected) << c.field << " " << c.value;
        }
    }
}

TEST(ListWindow, MovesByLinesAndPagesWithinTheEntries) {
    // 20 entries, 6 lines; (cursor line, current) before and after.
    const struct {
        int key;
        int line;
        int current;
        int line_after;
        int current_after;
    } cases[] = {
        {screen_key::UP, 0, 0, 0, 0},     {screen_key::UP, 0, 7, 0, 6},
        {screen_key::UP, 3, 7, 2, 6},     {screen_key::DOWN, 2, 6, 3, 7},
        {screen_key::DOWN, 5, 9, 5, 10},  {screen_key::DOWN, 3, 19, 2, 19},
        {screen_key::DOWN, 0, 19, 0, 19}, {screen_key::PGUP, 2, 14, 2, 8},
        {screen_key::PGUP, 4, 7, 4, 4},   {screen_key::PGUP, 2, 5, 2, 2},
        {screen_key::PGDN, 2, 8, 2, 14},  {screen_key::PGDN, 2, 15, 2, 19},
        {screen_key::PGDN, 5, 19, 5, 19}, {screen_key::PGDN, 1, 14, 1, 19},
    };
    for (const auto& c : cases) {
        ListWindow list{0, 0, 10, 10, 1, 1, 8, 6, 20};
        list.cursor_line = c.line;
        list.current = c.current;
        EXPECT_TRUE(move_in_list(list, c.key));
        EXPECT_EQ(list.cursor_line, c.line_after) << c.key << " at " << c.line << "," << c.current;
        EXPECT_EQ(list.current, c.current_after) << c.key << " at " << c.line << "," << c.current;
    }
    ListWindow list{0, 0, 10, 10, 1, 1, 8, 6, 20};
    EXPECT_FALSE(move_in_list(list, screen_key::LEFT));
}

TEST(ListWindow, DownOnTheLastKeyRaisesItLineByLine) {
    ListWindow list{3, 2, 73, 21, 3, 2, 69, 12, KEY_DESCRIPTION_COUNT};
    list.current = KEY_DESCRIPTION_COUNT - 1;
    list.cursor_line = 4;
    for (int expected = 3; expected >= 0; --expected) {
        move_in_list(list, screen_key::DOWN);
        EXPECT_EQ(list.cursor_line, expected);
        EXPECT_EQ(list.current, KEY_DESCRIPTION_COUNT - 1);
        EXPECT_EQ(list.first_shown(), KEY_DESCRIPTION_COUNT - 1 - expected);
    }
}

TEST(KeyDescriptions, EveryNamedKeyOnceWithItsMarks) {
    static KeyDescription keys[KEY_DESCRIPTION_COUNT];
    make_key_descriptions(keys);
    std::set<int> indices;
    int marks[3] = {};
    for (const KeyDescription& key : keys) {
        EXPECT_NE(key_name_of_index(key.key_index), nullptr) << key.text;
        indices.insert(key.key_index);
        EXPECT_EQ(key.text[0], ' ');
        EXPECT_EQ(key.text[4], ' ');
        marks[0] += key.text[1] == static_cast<char>(MARK_101_KEYS);
        marks[1] += key.text[2] == static_cast<char>(MARK_EXTENDED);
        marks[2] += key.text[3] == static_cast<char>(MARK_HOOKED);
    }
    EXPECT_EQ(indices.size(), static_cast<std::size_t>(KEY_DESCRIPTION_COUNT));
    EXPECT_EQ(marks[0], 25);
    EXPECT_EQ(marks[1], 47);
    EXPECT_EQ(marks[2], 23);
    const struct {
        int position;
        const char* text;
        int key_index;
    } spots[] = {
        {0, "     F1", 59},
        {10, " \x9C\x15  F11", 133},
        {48, "     Control + @", 174},
        {135, "  \x15\x01 Alt + \"", 40},
        {200, "  \x15\x01 Center", 76},
        {232, "     Grey + (Num Lock off)", 168},
    };
    for (const auto& spot : spots) {
        EXPECT_STREQ(keys[spot.position].text, spot.text);
        EXPECT_EQ(keys[spot.position].key_index, spot.key_index) << spot.text;
    }
}

TEST(KeyDescriptions, ListingLinesLeaveOutTheChangedAnd101AndExtendedMarks) {
    static KeyDescription keys[KEY_DESCRIPTION_COUNT];
    make_key_descriptions(keys);
    const struct {
        int position;
        int function;
        bool changed;
        const char* expected;
    } cases[] = {
        {0, 1, false, "                     F1  =   Help\n"},
        {10, 0, true, "                    F11  =   *  *  *\n"},
        {135, 129, false, "              \x01 Alt + \"  =   ClearMacro\n"},
        {232, 200, false, "   Grey + (Num Lock off)  =   *  *  *\n"}, // runs on
    };
    for (const auto& c : cases) {
        KeyDescription key = keys[c.position];
        key.function = static_cast<uint8_t>(c.function);
        if (c.changed)
            key.text[0] = CHANGED_MARK;
        char line[96];
        int length = key_listing_line(key, line, sizeof line);
        EXPECT_STREQ(line, c.expected);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(HelpInstaller, ReadsLinesInPiecesOfNinetyNineAndAtMostTwentyFive) {
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "line " + std::to_string(i) + "\n";
    std::string expected_25;
    for (int i = 0; i < 25; ++i)
        expected_25 += "line " + std::to_string(i) + "|";
    std::string long_line;
    for (int i = 0; i < 120; ++i)
        long_line += static_cast<char>('0' + i % 10);
    const struct {
        const char* what;
        std::string bytes;
        int count;
        std::string expected;
    } cases[] = {
        {"empty", "", 0, ""},
        {"thirty lines", thirty, 25, expected_25},
        {"120 characters", long_line + "\nnext\n", 3,
         long_line.substr(0, 80) + "|" + long_line.substr(99) + "|next|"},
        {"99 and a break", long_line.substr(0, 99) + "\nb", 3, long_line.substr(0, 80) + "||b|"},
        {"CR LF, lone CR", "a\r\nb\rc\r\n", 2, "a|b\rc|"},
        {"a last Ctrl-Z", "a\nb\x1A", 2, "a|b|"},
        {"Ctrl-Z inside is an arrow", "a\x1A\nb\x1A\x1A", 2, "a\x1A|b\x1A|"},
        {"no last break", "a\nlast", 2, "a|last|"},
        {"empty lines", "\n\nx\n", 3, "||x|"},
        {"bytes as they are", "\t\xB3\xC4\n", 1, "\t\xB3\xC4|"},
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(help_lines_of(c.bytes, count), c.expected) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
    }
}
