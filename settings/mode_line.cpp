// Mode lines of a configuration file.
#include "settings/mode_line.hpp"

#include "settings/config_tokens.hpp"

namespace {
// Applies one keyword line to the reader's blocks. The two sort-order keywords rebuild a whole
// table and refuse nothing; the others go through mode_value, whose result is either stored and
// noted, or negative and reported with the old setting kept. Margins are checked against what the
// blocks hold at that moment, so the order of margin lines can decide whether one is accepted.
constexpr int MAX_TAB_SIZE = 520;
constexpr int MAX_RIGHT_MARGIN = 1040;

// In ModeKeyword order.
constexpr const char* ERROR_TEXTS[MODE_KEYWORD_COUNT] = {
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Off/On error: ",
    "Tab error: ",
    "Tab error: ",
    "Left margin error: ",
    "Paragraph margin error: ",
    "Right margin error: ",
    "Control Z error: ",
    "CRLF or LF error: ",
    "Word wrap error: ",
    "Cursor size error: ",
    "Date format error: ",
    "Time format error: ",
    "Initial Case Mode error: ",
    "",
    "",
};
// ERROR_TEXTS is indexed by keyword value, and a missing entry would silently become a null
// pointer; these anchors stop the build when the enum shifts against the table.
static_assert(static_cast<int>(ModeKeyword::PTabSize) == 9 &&
              static_cast<int>(ModeKeyword::InitialCaseMode) == 20 &&
              static_cast<int>(ModeKeyword::CaseMatch) == MODE_KEYWORD_COUNT - 1);

// The value to store for the keyword, or -1 when it is refused. Margins are typed 1-based
// and checked against the other margin as stored (0-based).
int mode_value(const ModeSettings& modes, ModeKeyword keyword, std::string_view value) {
    int32_t n = read_number(value);
    switch (keyword) {
    case ModeKeyword::PTabSize:
    case ModeKeyword::LTabSize:
        return n >= 1 && n <= MAX_TAB_SIZE ? n : -1;
    case ModeKeyword::LeftMargin:
    case ModeKeyword::ParagraphMargin:
        // Typed columns count from 1, stored ones from 0, so this keeps the margin left of the
        // right one: with 79 stored, 79 is accepted and becomes 78, while 80 is refused.
        return n >= 1 && n <= modes.RightMargin ? n - 1 : -1;
    case ModeKeyword::RightMargin:
        // Column 0 would store -1 while the left margin is at column 1: refused.
        return n >= 1 && n >= modes.LeftMargin && n <= MAX_RIGHT_MARGIN ? n - 1 : -1;
    default:
        return mode_value_of_word(keyword, value);
    }
}
} // namespace

const char* mode_error_text(ModeKeyword keyword) {
    return ERROR_TEXTS[static_cast<int>(keyword)];
}

void set_sort_order(uint8_t (&table)[256], bool ignore_case, std::string_view text) {
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<uint8_t>(ignore_case && c >= 'A' && c <= 'Z' ? c + 32 : c);
    constexpr std::size_t FIRST = 33;
    // The text "ba" gives '!' (33) the weight of 'b' and '"' (34) that of 'a'; later bytes keep
    // their identity or folded value. Characters past the 223rd are ignored.
    for (std::size_t i = 0; i < text.size() && FIRST + i < 256; ++i)
        table[FIRST + i] = static_cast<uint8_t>(text[i]);
}

void read_mode_line(ConfigReader& reader, ModeKeyword keyword, std::string_view value) {
    if (keyword == ModeKeyword::CaseIgnore || keyword == ModeKeyword::CaseMatch) {
        bool ignore = keyword == ModeKeyword::CaseIgnore;
        SortOrderTables& sort = reader.blocks.sort_order;
        set_sort_order(ignore ? sort.CaseIgnore : sort.CaseMatch, ignore, value);
        note_setting(reader, SettingKind::SORT_ORDER, ignore ? 0 : 1);
        return;
    }
    ModeSettings& modes = reader.blocks.modes;
    int stored = mode_value(modes, keyword, value);
    if (stored < 0) {
        // The value is a view without a guaranteed terminator, so its length goes along as the
        // precision.
        report(reader, "%s line = %u  :  unknown mode = %.*s", mode_error_text(keyword),
               reader.config_line, static_cast<int>(value.size()), value.data());
        return;
    }
    modes.*mode_field(keyword) = static_cast<int16_t>(stored);
    note_setting(reader, SettingKind::MODE, static_cast<int>(keyword));
}
