// The names of the configuration notation: keys, commands, colours and modes.
#include "common/names.hpp"

namespace {

// "HilitedFile" is the system's own name exactly as written: do not fix.
constexpr const char* COLOR_ENTRY_NAMES[COLOR_COUNT] = {
    "FileHeader", "Text",      "DirtyLine", "ModeLine", "Blocks",       "MessageLine", "HelpScreen",
    "Wrapped",    "EndOfFile", "CurLine",   "Ruler",    "RulerPointer", "HilitedFile", "Overscan",
};

// These word tables are in order of value, not of name, so they must be scanned from the start;
// find_keyword needs name order and could miss entries here.
constexpr Keyword OFF_ON[] = {{"Off", 0}, {"On", 1}};
constexpr Keyword CONTROL_Z[] = {{"No_Z", 0}, {"Write_Z", 1}};
// The values start at 1, so a stored 0 has no word and mode_word_of_value gives nullptr for it.
// INITIAL_CASE_MODE starts at 1 too.
constexpr Keyword END_OF_LINE_STYLE[] = {{"CRLF", 1}, {"LF", 2}};
constexpr Keyword WORD_WRAP_MODE[] = {{"Off", 0}, {"FixedWrap", 1}, {"DynamicWrap", 2}};
constexpr Keyword CURSOR_STYLE[] = {{"Small", 0}, {"Large", 1}};
constexpr Keyword DATE_STYLE[] = {{"MM_DD_YY", 0},   {"DD_MM_YY", 1},   {"YY_MM_DD", 2},
                                  {"MM_DD_YYYY", 3}, {"DD_MM_YYYY", 4}, {"YYYY_MM_DD", 5}};
constexpr Keyword TIME_STYLE[] = {{"12_Hour", 0}, {"24_Hour", 1}};
constexpr Keyword INITIAL_CASE_MODE[] = {{"IGNORE", 1}, {"MATCH", 2}};

// One row for each mode keyword. The member pointer names a field without tying it to an object,
// so a caller can apply it to whichever ModeSettings it holds. Numeric modes have no words, and
// CaseIgnore and CaseMatch have neither a field nor words.
struct ModeInfo {
    const char* name;
    int16_t ModeSettings::*field;
    std::span<const Keyword> words;
};

// In ModeKeyword order.
constexpr ModeInfo MODES[MODE_KEYWORD_COUNT] = {
    {"InsertMode", &ModeSettings::InsertMode, OFF_ON},
    {"IndentMode", &ModeSettings::IndentMode, OFF_ON},
    {"SmartTabMode", &ModeSettings::SmartTabMode, OFF_ON},
    {"TrimTrailingBlanks", &ModeSettings::TrimTrailingBlanks, OFF_ON},
    {"DisplayEndOfLine", &ModeSettings::DisplayEndOfLine, OFF_ON},
    {"Backups", &ModeSettings::Backups, OFF_ON},
    {"Ruler", &ModeSettings::Ruler, OFF_ON},
    {"InflateTabs", &ModeSettings::InflateTabs, OFF_ON},
    {"JustifyRightMargin", &ModeSettings::JustifyRightMargin, OFF_ON},
    {"PTabSize", &ModeSettings::PTabSize, {}},
    {"LTabSize", &ModeSettings::LTabSize, {}},
    {"LeftMargin", &ModeSettings::LeftMargin, {}},
    {"ParagraphMargin", &ModeSettings::ParagraphMargin, {}},
    {"RightMargin", &ModeSettings::RightMargin, {}},
    {"ControlZ", &ModeSettings::ControlZ, CONTROL_Z},
    {"EndOfLineStyle", &ModeSettings::EndOfLineStyle, END_OF_LINE_STYLE},
    {"WordWrapMode", &ModeSettings::WordWrapMode, WORD_WRAP_MODE},
    {"CursorStyle", &ModeSettings::CursorStyle, CURSOR_STYLE},
    {"DateStyle", &ModeSettings::DateStyle, DATE_STYLE},
    {"TimeStyle", &ModeSettings::TimeStyle, TIME_STYLE},
    {"InitialCaseMode", &ModeSettings::InitialCaseMode, INITIAL_CASE_MODE},
    {"CaseIgnore", nullptr, {}},
    {"CaseMatch", nullptr, {}},
};

// A second table for lookup by name, built while compiling. Each entry takes its MODES row number
// as value before the sort, so the ModeKeyword survives the reordering: "Backups" is row 5 and
// sorts to the front as {"Backups", 5}.
constexpr auto MODE_KEYWORDS = [] {
    std::array<Keyword, MODE_KEYWORD_COUNT> table{};
    for (int i = 0; i < MODE_KEYWORD_COUNT; ++i)
        table[i] = {MODES[i].name, i};
    std::sort(table.begin(), table.end(), [](const Keyword& a, const Keyword& b) {
        return compare_keywords(a.name, b.name) < 0;
    });
    return table;
}();
// The check wants strictly rising names, so two names that differ only in case also stop the
// build; the binary search could return only one of them.
static_assert(is_keyword_table(MODE_KEYWORDS));

// There is no range check. A caller that casts the result of mode_keyword_of_name must rule out -1
// first, or this reads outside MODES.
const ModeInfo& mode_info(ModeKeyword keyword) {
    return MODES[static_cast<int>(keyword)];
}

// The size test comes first so that the piece compared is as long as the prefix; a shorter text
// can't match.
bool has_prefix(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           compare_keywords(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

// This must agree with the renaming in COMMAND_KEYWORDS, so that a name written here is found
// again by function_code_of_name. PLAY_BACK keeps its own name; "Macro" is understood on reading
// but not produced here.
const char* command_keyword(int function_code) {
    if (function_code == CLEAR_MACRO)
        return "ClearAllMacros";
    return command_name(function_code);
}

const char* command_display_name(int function_code) {
    if (function_code == 0)
        return "*  *  *";
    return command_name(function_code);
}

// The outputs are assigned only when both the prefix and the entry name match; on false they keep
// their old values.
bool color_of_name(std::string_view name, int& set, ColorEntry& entry) {
    constexpr std::string_view COLOR_PREFIX = "co80_";
    constexpr std::string_view MONO_PREFIX = "mono_";
    int named_set;
    if (has_prefix(name, COLOR_PREFIX))
        named_set = COLOR_SET;
    else if (has_prefix(name, MONO_PREFIX))
        named_set = MONO_SET;
    else
        return false;
    // Both prefixes have five characters, so one length strips either: "mono_Text" leaves "Text",
    // which is entry 1.
    std::string_view entry_name = name.substr(COLOR_PREFIX.size());
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (compare_keywords(entry_name, COLOR_ENTRY_NAMES[i]) == 0) {
            set = named_set;
            entry = static_cast<ColorEntry>(i);
            return true;
        }
    }
    return false;
}

const char* color_entry_name(ColorEntry entry) {
    int i = static_cast<int>(entry);
    return i >= 0 && i < COLOR_COUNT ? COLOR_ENTRY_NAMES[i] : nullptr;
}

// The result is an int so that -1 can report an unknown name, which no ModeKeyword stands for.
int mode_keyword_of_name(std::string_view name) {
    return find_keyword(name, MODE_KEYWORDS);
}

const char* mode_keyword_name(ModeKeyword keyword) {
    return mode_info(keyword).name;
}

int16_t ModeSettings::*mode_field(ModeKeyword keyword) {
    return mode_info(keyword).field;
}

std::span<const Keyword> mode_value_words(ModeKeyword keyword) {
    return mode_info(keyword).words;
}

// A mode without words runs no loop and gives -1, just like an unknown word, so numeric modes must
// be told apart beforehand. "match" for InitialCaseMode gives 2.
int mode_value_of_word(ModeKeyword keyword, std::string_view word) {
    for (const Keyword& value : mode_info(keyword).words)
        if (compare_keywords(word, value.name) == 0)
            return value.value;
    return -1;
}

// The inverse of mode_value_of_word. A stored value outside the table, or a mode without words,
// gives nullptr, so test the result before printing it.
const char* mode_word_of_value(ModeKeyword keyword, int value) {
    for (const Keyword& word : mode_info(keyword).words)
        if (word.value == value)
            return word.name;
    return nullptr;
}
