// The names of the configuration notation: keys, commands, colours and modes.
#include "common/names.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Names, KeyNamesAndIndices) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"a+'", 40},    {"a+esc", 1},         {"c+@", 174},   {"c+_", 205},   {"s+a+?", 255},
        {"up", 72},     {"tab", 12},          {"esc", 2},     {"enter", 6},   {"greyenter", 29},
        {"F1", 59},     {"C+PgDn", 118},      {"S+A+Q", 218}, {"grey+", 168}, {"s+c+right", 171},
        {"", -1},       {"f13", -1},          {"c+", -1},     {"up ", -1},    {"x", -1},
        {"s+a+-x", -1}, {"c+greyenter+", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_index_of_name(c.name), c.index) << c.name;
}

TEST(Names, EveryKeyNameRoundTrips) {
    int unnamed = 0;
    for (int index = 0; index < KEY_TABLE_ENTRIES; ++index) {
        const char* name = key_name_of_index(index);
        if (name == nullptr)
            ++unnamed;
        else
            EXPECT_EQ(key_index_of_name(name), index) << name;
    }
    EXPECT_EQ(unnamed, KEY_TABLE_ENTRIES - KEY_NAME_COUNT);
    for (int index : {0, 5, 169, 256, -1})
        EXPECT_EQ(key_name_of_index(index), nullptr) << index;
    EXPECT_STREQ(key_name_of_index(59), "f1");
}

TEST(Names, CommandNames) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"Null", 0},
        {"Help", 1},
        {"Macro", 126},
        {"PlayBack", 126},
        {"ClearAllMacros", 129},
        {"ClearMacro", -1},
        {"TwoCharKey", 134},
        {"quit", 131},
        {"BACKSPACE", 53},
        {"", -1},
        {"Quit2", -1},
        {"Tab ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(function_code_of_name(c.name), c.code) << c.name;
    EXPECT_EQ(COMMAND_KEYWORDS.size(), 139u);
    for (int code = 0; code < FUNCTION_COUNT; ++code)
        EXPECT_EQ(function_code_of_name(command_keyword(code)), code) << code;
}

TEST(Names, CommandNameForms) {
    EXPECT_STREQ(command_name(0), "Null");
    EXPECT_STREQ(command_name(129), "ClearMacro");
    EXPECT_STREQ(command_name(134), "TwoCharKey");
    EXPECT_STREQ(command_name(135), "Undo");
    EXPECT_STREQ(command_name(136), "Redo");
    EXPECT_STREQ(command_name(137), "SwitchEncoding");
    EXPECT_EQ(command_name(138), nullptr);
    EXPECT_EQ(command_name(-1), nullptr);
    EXPECT_STREQ(command_keyword(129), "ClearAllMacros");
    EXPECT_STREQ(command_keyword(126), "PlayBack");
    EXPECT_STREQ(command_display_name(0), "*  *  *");
    EXPECT_STREQ(command_display_name(129), "ClearMacro");
    EXPECT_STREQ(command_display_name(136), "Redo");
    EXPECT_STREQ(command_display_name(137), "SwitchEncoding");
    EXPECT_EQ(command_display_name(138), nullptr);
}

TEST(Names, KeywordOrderIgnoresLetterCaseOnly) {
    EXPECT_EQ(compare_keywords("ABC", "abc"), 0);
    EXPECT_LT(compare_keywords("a", "ab"), 0);
    EXPECT_LT(compare_keywords("a+[", "a+a"), 0); // '[' sorts before the letters
    EXPECT_GT(compare_keywords("a+Z", "a+["), 0); // unfolded, 'Z' would sort before '['
    EXPECT_GT(compare_keywords("\xE9", "z"), 0);  // bytes compare unsigned
    EXPECT_EQ(find_keyword("x", std::span<const Keyword>{}), -1);
}

TEST(Names, ColourNames) {
    struct Case {
        const char* name;
        bool found;
        int set;
        ColorEntry entry;
    };
    const Case cases[] = {
        {"co80_Text", true, COLOR_SET, ColorEntry::Text},
        {"mono_text", true, MONO_SET, ColorEntry::Text},
        {"MONO_Text", true, MONO_SET, ColorEntry::Text},
        {"CO80_overscan", true, COLOR_SET, ColorEntry::Overscan},
        {"co80_", false, 0, {}},
        {"co80_Txt", false, 0, {}},
        {"cga_Text", false, 0, {}},
        {"co80Text", false, 0, {}},
        {"", false, 0, {}},
    };
    for (const Case& c : cases) {
        int set = -1;
        ColorEntry entry{};
        EXPECT_EQ(color_of_name(c.name, set, entry), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(set, c.set) << c.name;
            EXPECT_EQ(entry, c.entry) << c.name;
        }
    }
    for (int i = 0; i < COLOR_COUNT; ++i) {
        for (const char* prefix : {"co80_", "mono_"}) {
            std::string name = std::string(prefix) + color_entry_name(static_cast<ColorEntry>(i));
            int set = -1;
            ColorEntry entry{};
            ASSERT_TRUE(color_of_name(name, set, entry)) << name;
            EXPECT_EQ(static_cast<int>(entry), i);
        }
    }
}

TEST(Names, ModeKeywords) {
    for (int i = 0; i < MODE_KEYWORD_COUNT; ++i)
        EXPECT_EQ(mode_keyword_of_name(mode_keyword_name(static_cast<ModeKeyword>(i))), i);
    EXPECT_EQ(mode_keyword_of_name("insertmode"), static_cast<int>(ModeKeyword::InsertMode));
    EXPECT_EQ(mode_keyword_of_name("CASEIGNORE"), static_cast<int>(ModeKeyword::CaseIgnore));
    EXPECT_EQ(mode_keyword_of_name("SyncMode"), -1); // set only at run time
    EXPECT_EQ(mode_keyword_of_name("Bogus"), -1);

    ModeSettings modes{};
    modes.*mode_field(ModeKeyword::RightMargin) = 79;
    modes.*mode_field(ModeKeyword::LTabSize) = 4;
    EXPECT_EQ(modes.RightMargin, 79);
    EXPECT_EQ(modes.LTabSize, 4);
    EXPECT_EQ(mode_field(ModeKeyword::CaseMatch), nullptr);
}

TEST(Names, ModeValueWords) {
    struct Case {
        ModeKeyword keyword;
        const char* word;
        int value;
    };
    const Case cases[] = {
        {ModeKeyword::InsertMode, "on", 1},         {ModeKeyword::Ruler, "OFF", 0},
        {ModeKeyword::ControlZ, "write_z", 1},      {ModeKeyword::EndOfLineStyle, "LF", 2},
        {ModeKeyword::EndOfLineStyle, "crlf", 1},   {ModeKeyword::WordWrapMode, "dynamicwrap", 2},
        {ModeKeyword::CursorStyle, "Large", 1},     {ModeKeyword::DateStyle, "yyyy_mm_dd", 5},
        {ModeKeyword::DateStyle, "MM_DD_YYYY", 3},  {ModeKeyword::TimeStyle, "12_hour", 0},
        {ModeKeyword::InitialCaseMode, "match", 2}, {ModeKeyword::InsertMode, "yes", -1},
        {ModeKeyword::PTabSize, "8", -1},           {ModeKeyword::ControlZ, "On", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode_value_of_word(c.keyword, c.word), c.value) << c.word;
    EXPECT_STREQ(mode_word_of_value(ModeKeyword::DateStyle, 3), "MM_DD_YYYY");
    EXPECT_STREQ(mode_word_of_value(ModeKeyword::JustifyRightMargin, 1), "On");
    EXPECT_EQ(mode_word_of_value(ModeKeyword::EndOfLineStyle, 0), nullptr);
    EXPECT_TRUE(mode_value_words(ModeKeyword::LeftMargin).empty());
    EXPECT_EQ(mode_value_words(ModeKeyword::WordWrapMode).size(), 3u);
}
