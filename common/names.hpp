// The names of the configuration notation: keys, commands, colours and modes.
#pragma once

#include "common/function_codes.hpp"

#include "common/configuration_area.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

struct Keyword {
    const char* name;
    int value;
};

// Keywords and their values are matched without regard to the case of ASCII letters; other
// bytes compare as unsigned. The result is negative, zero or positive as for strcmp.
constexpr int compare_keywords(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + 32 : u;
    };
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int d = lower(a[i]) - lower(b[i]);
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Binary search of a table sorted by compare_keywords: the value of the matching entry, or -1.
constexpr int find_keyword(std::string_view token, std::span<const Keyword> table) {
    int low = 0;
    int high = static_cast<int>(table.size()) - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int order = compare_keywords(token, table[middle].name);
        if (order == 0)
            return table[middle].value;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

constexpr bool is_keyword_table(std::span<const Keyword> table) {
    for (std::size_t i = 1; i < table.size(); ++i)
        if (compare_keywords(table[i - 1].name, table[i].name) >= 0)
            return false;
    return true;
}

// The key names, by name, with their key indices (KeyCode - 256).
constexpr int KEY_NAME_COUNT = 233;
inline constexpr Keyword KEY_NAMES[KEY_NAME_COUNT] = {
    {"a+'", 40},         {"a+-", 130},         {"a+0", 129},        {"a+1", 120},
    {"a+2", 121},        {"a+3", 122},         {"a+4", 123},        {"a+5", 124},
    {"a+6", 125},        {"a+7", 126},         {"a+8", 127},        {"a+9", 128},
    {"a+;", 39},         {"a+<", 51},          {"a+=", 131},        {"a+>", 52},
    {"a+?", 53},         {"a+[", 26},          {"a+]", 27},         {"a+a", 30},
    {"a+b", 48},         {"a+backspace", 14},  {"a+c", 46},         {"a+d", 32},
    {"a+e", 18},         {"a+enter", 28},      {"a+esc", 1},        {"a+f", 33},
    {"a+f1", 104},       {"a+f10", 113},       {"a+f11", 139},      {"a+f12", 140},
    {"a+f2", 105},       {"a+f3", 106},        {"a+f4", 107},       {"a+f5", 108},
    {"a+f6", 109},       {"a+f7", 110},        {"a+f8", 111},       {"a+f9", 112},
    {"a+g", 34},         {"a+grey/", 164},     {"a+greydel", 163},  {"a+greydown", 160},
    {"a+greyend", 159},  {"a+greyenter", 166}, {"a+greyhome", 151}, {"a+greyins", 162},
    {"a+greyleft", 155}, {"a+greypgdn", 161},  {"a+greypgup", 153}, {"a+greyright", 157},
    {"a+greyup", 152},   {"a+h", 35},          {"a+i", 23},         {"a+j", 36},
    {"a+k", 37},         {"a+l", 38},          {"a+m", 50},         {"a+n", 49},
    {"a+o", 24},         {"a+p", 25},          {"a+q", 16},         {"a+r", 19},
    {"a+s", 31},         {"a+t", 20},          {"a+tab", 165},      {"a+u", 22},
    {"a+v", 47},         {"a+w", 17},          {"a+x", 45},         {"a+y", 21},
    {"a+z", 44},         {"a+~", 41},          {"backspace", 9},    {"c+@", 174},
    {"c+[", 201},        {"c+\\", 202},        {"c+]", 203},        {"c+^", 204},
    {"c+_", 205},        {"c+a", 175},         {"c+b", 176},        {"c+backspace", 11},
    {"c+c", 177},        {"c+center", 143},    {"c+d", 178},        {"c+del", 147},
    {"c+down", 145},     {"c+e", 179},         {"c+end", 117},      {"c+enter", 8},
    {"c+esc", 4},        {"c+f", 180},         {"c+f1", 94},        {"c+f10", 103},
    {"c+f11", 137},      {"c+f12", 138},       {"c+f2", 95},        {"c+f3", 96},
    {"c+f4", 97},        {"c+f5", 98},         {"c+f6", 99},        {"c+f7", 100},
    {"c+f8", 101},       {"c+f9", 102},        {"c+g", 181},        {"c+grey*", 150},
    {"c+grey+", 144},    {"c+grey-", 142},     {"c+grey/", 149},    {"c+greyenter", 43},
    {"c+h", 182},        {"c+home", 119},      {"c+i", 183},        {"c+ins", 146},
    {"c+j", 184},        {"c+k", 185},         {"c+l", 186},        {"c+left", 115},
    {"c+m", 187},        {"c+n", 188},         {"c+o", 189},        {"c+p", 190},
    {"c+pgdn", 118},     {"c+pgup", 132},      {"c+q", 191},        {"c+r", 192},
    {"c+right", 116},    {"c+s", 193},         {"c+t", 194},        {"c+tab", 148},
    {"c+u", 195},        {"c+up", 141},        {"c+v", 196},        {"c+w", 197},
    {"c+x", 198},        {"c+y", 199},         {"c+z", 200},        {"center", 76},
    {"del", 83},         {"down", 80},         {"end", 79},         {"enter", 6},
    {"esc", 2},          {"f1", 59},           {"f10", 68},         {"f11", 133},
    {"f12", 134},        {"f2", 60},           {"f3", 61},          {"f4", 62},
    {"f5", 63},          {"f6", 64},           {"f7", 65},          {"f8", 66},
    {"f9", 67},          {"grey+", 168},       {"grey-", 167},      {"greyenter", 29},
    {"home", 71},        {"ins", 82},          {"left", 75},        {"pgdn", 81},
    {"pgup", 73},        {"right", 77},        {"s+a+'", 242},      {"s+a+-", 216},
    {"s+a+0", 215},      {"s+a+1", 206},       {"s+a+2", 207},      {"s+a+3", 208},
    {"s+a+4", 209},      {"s+a+5", 210},       {"s+a+6", 211},      {"s+a+7", 212},
    {"s+a+8", 213},      {"s+a+9", 214},       {"s+a+;", 241},      {"s+a+<", 253},
    {"s+a+=", 217},      {"s+a+>", 254},       {"s+a+?", 255},      {"s+a+[", 228},
    {"s+a+]", 229},      {"s+a+a", 232},       {"s+a+b", 250},      {"s+a+c", 248},
    {"s+a+d", 234},      {"s+a+e", 220},       {"s+a+f", 235},      {"s+a+g", 236},
    {"s+a+h", 237},      {"s+a+i", 225},       {"s+a+j", 238},      {"s+a+k", 239},
    {"s+a+l", 240},      {"s+a+m", 252},       {"s+a+n", 251},      {"s+a+o", 226},
    {"s+a+p", 227},      {"s+a+q", 218},       {"s+a+r", 221},      {"s+a+s", 233},
    {"s+a+t", 222},      {"s+a+u", 224},       {"s+a+v", 249},      {"s+a+w", 219},
    {"s+a+x", 247},      {"s+a+y", 223},       {"s+a+z", 246},      {"s+a+~", 243},
    {"s+backspace", 10}, {"s+c+left", 170},    {"s+c+right", 171},  {"s+enter", 7},
    {"s+esc", 3},        {"s+f1", 84},         {"s+f10", 93},       {"s+f11", 135},
    {"s+f12", 136},      {"s+f2", 85},         {"s+f3", 86},        {"s+f4", 87},
    {"s+f5", 88},        {"s+f6", 89},         {"s+f7", 90},        {"s+f8", 91},
    {"s+f9", 92},        {"s+greyenter", 42},  {"s+tab", 15},       {"tab", 12},
    {"up", 72},
};
static_assert(is_keyword_table(KEY_NAMES));

inline constexpr std::array<const char*, KEY_TABLE_ENTRIES> KEY_NAME_OF_INDEX = [] {
    std::array<const char*, KEY_TABLE_ENTRIES> names{};
    for (const Keyword& key : KEY_NAMES)
        names[key.value] = key.name;
    return names;
}();

// The key index a key name stands for, or -1.
constexpr int key_index_of_name(std::string_view name) {
    return find_keyword(name, KEY_NAMES);
}

// The name of a key index, or nullptr when the index has none.
constexpr const char* key_name_of_index(int index) {
    return index >= 0 && index < KEY_TABLE_ENTRIES ? KEY_NAME_OF_INDEX[index] : nullptr;
}

// The command names by FunctionCode; 0 runs no command (the typed character is inserted).
inline constexpr const char* COMMAND_NAMES[FUNCTION_COUNT] = {
#define KWE_COMMAND(code, id, name, handler, flags) name,
#include "common/commands.def"
#undef KWE_COMMAND
};

// The command names of the configuration file: FunctionCode 129 is written "ClearAllMacros",
// and "Macro" is another name of PlayBack.
inline constexpr std::array<Keyword, FUNCTION_COUNT + 1> COMMAND_KEYWORDS = [] {
    std::array<Keyword, FUNCTION_COUNT + 1> table{};
    for (int code = 0; code < FUNCTION_COUNT; ++code)
        table[code] = {COMMAND_NAMES[code], code};
    table[CLEAR_MACRO].name = "ClearAllMacros";
    table[FUNCTION_COUNT] = {"Macro", PLAY_BACK};
    std::sort(table.begin(), table.end(), [](const Keyword& a, const Keyword& b) {
        return compare_keywords(a.name, b.name) < 0;
    });
    return table;
}();
static_assert(is_keyword_table(COMMAND_KEYWORDS));

// The FunctionCode a configuration-file command name stands for, or -1.
constexpr int function_code_of_name(std::string_view name) {
    return find_keyword(name, COMMAND_KEYWORDS);
}

// The name of a FunctionCode ("Null" for 0, "ClearMacro" for 129), or nullptr outside 0..135.
constexpr const char* command_name(int function_code) {
    return function_code >= 0 && function_code < FUNCTION_COUNT ? COMMAND_NAMES[function_code]
                                                                : nullptr;
}

// The name a configuration file writes for a FunctionCode ("ClearAllMacros" for 129), or nullptr.
const char* command_keyword(int function_code);

// The name the key redefinition screen shows ("*  *  *" for 0), or nullptr outside 0..135.
const char* command_display_name(int function_code);

// Colour names: "co80_" (the colour set) or "mono_" (the monochrome set) and an entry name.
// False when the name is none of the 28.
bool color_of_name(std::string_view name, int& set, ColorEntry& entry);
const char* color_entry_name(ColorEntry entry);

enum class ModeKeyword : int {
    InsertMode,
    IndentMode,
    SmartTabMode,
    TrimTrailingBlanks,
    DisplayEndOfLine,
    Backups,
    Ruler,
    InflateTabs,
    JustifyRightMargin,
    PTabSize,
    LTabSize,
    LeftMargin,
    ParagraphMargin,
    RightMargin,
    ControlZ,
    EndOfLineStyle,
    WordWrapMode,
    CursorStyle,
    DateStyle,
    TimeStyle,
    InitialCaseMode,
    CaseIgnore, // sets the CaseIgnore sort-order table
    CaseMatch,  // sets the CaseMatch sort-order table
};
constexpr int MODE_KEYWORD_COUNT = 23;

// The mode keyword a name stands for (as int), or -1.
int mode_keyword_of_name(std::string_view name);
const char* mode_keyword_name(ModeKeyword keyword);
// The ModeSettings field a mode line sets; nullptr for the two sort-order keywords.
int16_t ModeSettings::*mode_field(ModeKeyword keyword);
// The words a mode's value is written as, with the values stored for them; empty for the
// modes whose value is a number or a string.
std::span<const Keyword> mode_value_words(ModeKeyword keyword);
// The stored value of a word for a mode, or -1.
int mode_value_of_word(ModeKeyword keyword, std::string_view word);
// The word for a stored value of a mode, or nullptr.
const char* mode_word_of_value(ModeKeyword keyword, int value);
