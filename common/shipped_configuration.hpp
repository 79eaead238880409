// The shipped configuration: the contents of the configuration area as kwe is delivered.
#pragma once

#include "common/configuration_area.hpp"
#include "common/names.hpp"

#include <cstdint>
#include <string_view>

namespace shipped {

// Names are resolved while compiling; a misspelt name stops the build.
consteval int key_code(std::string_view key_name) {
    int index = key_index_of_name(key_name);
    // A throw reached during constant evaluation is a compile error, and consteval allows no other
    // evaluation. A negative index therefore never gets into a table.
    if (index < 0)
        throw "not a key name";
    // Codes from 256 up stand for keys, which leaves 0..255 for plain characters, so one int can
    // hold either. shipped_configuration() takes the 256 off again to index its tables by key.
    return 256 + index;
}

// The code of a command is the position of its name in COMMAND_NAMES, found by a linear search
// that stops at the first match. Reordering that table changes the codes stored in the area, while
// the name pairs below stay valid.
consteval uint8_t command(std::string_view command_name) {
    for (int code = 0; code < FUNCTION_COUNT; ++code)
        if (COMMAND_NAMES[code] == command_name)
            return static_cast<uint8_t>(code);
    throw "not a command name";
}

// A key and the command it runs, both already resolved to numbers. The two constructors let one
// table mix entries given by name with entries given by number.
struct Binding {
    int key_code;
    uint8_t function;
    // Takes the numbers as they are and checks nothing. The key must be 256 or more, because 256
    // is subtracted when the function table is filled.
    constexpr Binding(int key, uint8_t code) : key_code(key), function(code) {}
    // The shipped:: prefix is needed: inside the struct the member key_code hides the function of
    // the same name.
    consteval Binding(const char* key_name, const char* command_name)
        : key_code(shipped::key_code(key_name)), function(command(command_name)) {}
};

// The entries are applied from top to bottom, so if a key stood here twice, the later entry would
// win. A key that is left out keeps the value that area{} gave its function.
inline constexpr Binding KEY_BINDINGS[] = {
    {"backspace", "BackSpace"},
    {"center", "CenterWindow"},
    {"del", "DeleteChar"},
    {"down", "LineDown"},
    {"end", "EndOfLine"},
    {"enter", "Rturn"},
    {"esc", "AbortCommand"},
    {"f1", "Help"},
    {"f2", "SaveAs"},
    {"f3", "Quit"},
    {"f4", "File"},
    {"f5", "RepeatFindForward1"},
    {"f6", "RepeatFindBackward1"},
    {"f7", "NextWindow"},
    {"f8", "PreviousWindow"},
    {"f9", "NextHiddenWindow"},
    {"f10", "RepeatDiff"},
    {"f11", "FormatParagraph"},
    {"f12", "FormatText"},
    {"grey+", "ScrollDnLine"},
    {"grey-", "ScrollUpLine"},
    {"greyenter", "Rturn"},
    {"home", "BegOfLine"},
    {"ins", "ToggleOverWrite"},
    {"left", "CharLeft"},
    {"pgdn", "ScreenDown"},
    {"pgup", "ScreenUp"},
    {"right", "CharRight"},
    {"tab", "Tab"},
    {"up", "LineUp"},
    {"s+backspace", "BackSpace"},
    {"s+enter", "NextLine"},
    {"s+f2", "Save"},
    {"s+f3", "LoadMacro"},
    {"s+f4", "EditFile"},
    {"s+f5", "FindForward"},
    {"s+f6", "FindBackward"},
    {"s+f7", "SplitVertical"},
    {"s+f8", "SplitHorizontal"},
    {"s+f9", "SizeWindow"},
    {"s+f10", "LeftJustify"},
    {"s+f11", "CenterJustify"},
    {"s+f12", "RightJustify"},
    {"s+greyenter", "NextLine"},
    {"s+tab", "BackTab"},
    {"c+@", "SortBoxBlock"},
    {"c+[", "ParenBalance"},
    {"c+\\", "SplitLine"},
    {"c+]", "ParenBalance"},
    {"c+^", "ToggleTabInflate"},
    {"c+_", "ToggleWordWrap"},
    {"c+a", "DateTimeStamp"},
    {"c+b", "MarkBox"},
    {"c+backspace", "WordDelete"},
    {"c+c", "CopyBlock"},
    {"c+center", "CenterLine"},
    {"c+d", "DeleteLine"},
    {"c+del", "StreamDeleteChar"},
    {"c+down", "PanDn"},
    {"c+e", "BlockExpandTabs"},
    {"c+end", "BotOfScreen"},
    {"c+enter", "BegNextLine"},
    {"c+esc", "ClearMacro"},
    {"c+f", "BlockToFile"},
    {"c+f1", "DefineSearchAndSeize"},
    {"c+f2", "SwitchEncoding"},
    {"c+f3", "SaveMacro"},
    {"c+f4", "DirList"},
    {"c+f5", "ReplaceString"},
    {"c+f6", "PrevDirtyLine"},
    {"c+f7", "NextDirtyLine"},
    {"c+f8", "RedrawScreen"},
    {"c+f9", "ZoomWindow"},
    {"c+f10", "SetLeftMargin"},
    {"c+f11", "SetParagraphMargin"},
    {"c+f12", "SetRightMargin"},
    {"c+g", "JumpToLine"},
    {"c+grey+", "PanDn"},
    {"c+grey-", "PanUp"},
    {"c+grey/", "CenterWindow"},
    {"c+greyenter", "BegNextLine"},
    {"c+h", "Pause"},
    {"c+home", "TopOfScreen"},
    {"c+i", "ToggleIndent"},
    {"c+j", "JoinLine"},
    {"c+k", "KopyBlock"},
    {"c+l", "MarkLine"},
    {"c+left", "WordLeft"},
    {"c+m", "MoveBlock"},
    {"c+n", "NumberBlock"},
    {"c+o", "OverlayBlock"},
    {"c+p", "PrintBlock"},
    {"c+pgdn", "EndOfFile"},
    {"c+pgup", "TopOfFile"},
    {"c+q", "DuplicateLine"},
    {"c+r", "UndoLine"},
    {"c+right", "WordRight"},
    {"c+s", "MarkStream"},
    {"c+t", "BlockTrimTrailing"},
    {"c+tab", "SetTabs"},
    {"c+u", "UnMarkBlock"},
    {"c+up", "PanUp"},
    {"c+v", "SwapBlock"},
    {"c+w", "FillBlock"},
    {"c+x", "DeleteBlock"},
    {"c+y", "UndoDelete"},
    {"c+z", "ToggleZ"},
    {"a+1", "SetMark1"},
    {"a+2", "SetMark2"},
    {"a+3", "SetMark3"},
    {"a+<", "BlockUpperCase"},
    {"a+>", "BlockLowerCase"},
    {"a+?", "BlockStripHiBit"},
    {"a+[", "BlockCompressTabs"},
    {"a+]", "BlockIndentTabs"},
    {"a+k", "Undo"},
    {"a+r", "Redo"},
    {"a+backspace", "DelEndOfLine"},
    {"a+enter", "AddLine"},
    {"a+f1", "RepeatSearchAndSeize"},
    {"a+f2", "SetFileAttributes"},
    {"a+f3", "RecordMacro"},
    {"a+f4", "EditNextFile"},
    {"a+f5", "RepeatFindForward2"},
    {"a+f6", "RepeatFindBackward2"},
    {"a+f7", "ToggleSearchCase"},
    {"a+f8", "ToggleTrailing"},
    {"a+f9", "ToggleCRLF"},
    {"a+f10", "DefineDiff"},
    {"a+f11", "ToggleEol"},
    {"a+f12", "ToggleRuler"},
    {"a+greydown", "PanDn"},
    {"a+greyenter", "AddLine"},
    {"a+greyleft", "PanLeft"},
    {"a+greyright", "PanRight"},
    {"a+greyup", "PanUp"},
    {"a+tab", "ToggleSmartTabs"},
    {"a+~", "ToggleSync"},
    {"s+a+1", "GotoMark1"},
    {"s+a+2", "GotoMark2"},
    {"s+a+3", "GotoMark3"},
    {"s+a+<", "BlockRot13"},
    {"s+a+>", "BlockEmailReply"},
    {"s+a+?", "BlockFixUUE"},
    {"s+c+left", "HorizontalScreenLeft"},
    {"s+c+right", "HorizontalScreenRight"},
    {256 + 169, command("Rturn")}, // a key index without a name
};

// One-stroke macros type a character; grey- and grey+ (bound to commands, so never played)
// pan and move. Records are laid out by the next-fit rule from record 0, in this order, so
// macro n takes the records after those of macro n - 1.
struct Macro {
    // The key that starts the macro, as a code from 256 up; less 256 it is the index into
    // first_stroke.
    int key_code;
    // Each stroke is either a character below 256 or a key code from 256 up. A macro of more than
    // two strokes needs a larger array here.
    int strokes[2];
    // How many of the strokes are in use. The copying loop stops at this number, so the unused
    // second element of a one-stroke macro never takes up a record.
    int count;
};

// Builds a macro of one stroke. The character must stay below 256, since larger values are key
// codes; the 0 merely fills the second element.
consteval Macro typing(const char* key_name, int character) {
    return {key_code(key_name), {character, 0}, 1};
}

// The 32 one-stroke macros take records 0 to 31, grey- takes 32 and 33, and grey+ takes 34 and 35.
// Inserting an entry shifts the record numbers of those after it, which is harmless here because
// the numbers are worked out from this order.
inline constexpr Macro MACROS[] = {
    typing("a+q", 134),
    typing("a+e", 130),
    typing("a+y", 129),
    typing("a+u", 229),
    typing("a+i", 140),
    typing("a+o", 148),
    typing("a+a", 132),
    typing("a+s", 228),
    typing("a+g", 166),
    typing("a+h", 226),
    typing("a+j", 227),
    typing("a+'", 137),
    typing("a+~", 133),
    typing("a+z", 225),
    typing("a+x", 135),
    typing("a+c", 224),
    typing("a+6", 136),
    typing("s+a+6", 147),
    typing("s+a+q", 143),
    typing("s+a+e", 138),
    typing("s+a+y", 154),
    typing("s+a+u", 235),
    typing("s+a+i", 150),
    typing("s+a+o", 153),
    typing("s+a+a", 142),
    typing("s+a+s", 234),
    typing("s+a+g", 231),
    typing("s+a+h", 232),
    typing("s+a+j", 233),
    typing("s+a+~", 131),
    typing("s+a+x", 128),
    typing("s+a+c", 230),
    {key_code("grey-"), {key_code("c+grey-"), key_code("down")}, 2},
    {key_code("grey+"), {key_code("c+grey+"), key_code("up")}, 2},
};

// The first key is given here as a key code and the second as a plain character. Both are narrowed
// to int16_t when stored, so they must fit in that range.
struct TwoKey {
    int first_key, second_key;
    uint8_t function;
};
// c+k itself runs KopyBlock, so the entry is never reached.
inline constexpr TwoKey TWO_KEYS[] = {{key_code("c+k"), 'q', command("Quit")}};

// The first index is the set, the second the entry of the ColorTable. The order within a row has
// to match that table's entries, and a row that is too short would be filled up with zeros without
// an error.
inline constexpr int16_t COLORS[2][COLOR_COUNT] = {
    {0x70, 0x07, 0x01, 0x70, 0x70, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x0F, 0x70, 0x70, 0x07},
    {0x40, 0x07, 0x0F, 0x40, 0x70, 0x0C, 0x70, 0x4E, 0x03, 0x03, 0x04, 0x0C, 0x7F, 0x00},
};

// kwecfg's own colour defaults ("Load default colors") keep the shipped set 0 and have a set 1
// of their own.
inline constexpr int16_t UTILITY_COLOR_SET[COLOR_COUNT] = {
    0x4B, 0x07, 0x07, 0x17, 0x71, 0x0F, 0x1A, 0x0E, 0x09, 0x0F, 0x02, 0x0A, 0x07, 0x00};

// Accented letters of code page 437 and the letter they sort as; the CaseMatch table keeps
// the case, the CaseIgnore table folds upper to lower case.
struct Accent {
    // The code page 437 code, used directly as the index into both weight tables.
    uint8_t character;
    // The case of this letter matters: CaseMatch gets it unchanged and CaseIgnore gets its
    // lower-case form. 142 with 'A' thus weighs 65 in the first table and 97 in the second.
    char base;
};
// An accented letter gets the same weight as its base letter: 130 weighs 101, just as 'e' does.
// Codes that are not listed, such as 155 to 159, keep their own value as weight.
inline constexpr Accent ACCENTS[] = {
    {128, 'C'}, {129, 'u'}, {130, 'e'}, {131, 'a'}, {132, 'a'}, {133, 'a'}, {134, 'a'},
    {135, 'c'}, {136, 'e'}, {137, 'e'}, {138, 'e'}, {139, 'i'}, {140, 'i'}, {141, 'i'},
    {142, 'A'}, {143, 'A'}, {144, 'E'}, {145, 'a'}, {146, 'A'}, {147, 'o'}, {148, 'o'},
    {149, 'o'}, {150, 'u'}, {151, 'u'}, {152, 'y'}, {153, 'O'}, {154, 'U'}, {160, 'a'},
    {161, 'i'}, {162, 'o'}, {163, 'u'}, {164, 'n'}, {165, 'N'},
};

// The texts below are written in UTF-8 and stored in code page 437; these are the
// characters they use beyond ASCII.
struct Glyph {
    char32_t code_point;
    uint8_t character;
};
// ASCII needs no entry, as store_cp437() passes it through unchanged. Any other character added to
// the sign-on or help text must be added here as well, or the build stops.
inline constexpr Glyph GLYPHS[] = {
    {U'\u2191', 0x18}, {U'\u2193', 0x19}, {U'\u2192', 0x1A}, {U'\u2190', 0x1B},
    {U'\u2194', 0x1D}, {U'\u2502', 0xB3}, {U'\u2524', 0xB4}, {U'\u2510', 0xBF},
    {U'\u2514', 0xC0}, {U'\u2534', 0xC1}, {U'\u252C', 0xC2}, {U'\u251C', 0xC3},
    {U'\u2500', 0xC4}, {U'\u253C', 0xC5}, {U'\u2518', 0xD9}, {U'\u250C', 0xDA},
};

// Converts one UTF-8 line into `out` (NUL-padded to `size`); fails the build when the text
// has a character without a glyph above or does not fit.
constexpr void store_cp437(std::string_view text, char* out, std::size_t size) {
    std::size_t n = 0;
    // The loop header has no increment, because i moves on by the length of the sequence just
    // decoded, while n counts the bytes written. A character of three UTF-8 bytes takes one byte
    // of the line.
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        char32_t code_point = lead;
        std::size_t length = 1;
        // Four-byte sequences encode code points above U+FFFF, and GLYPHS has none of those, so
        // they are refused before any decoding.
        if (lead >= 0xF0)
            throw "text has a character without a glyph";
        if (lead >= 0xE0) {
            code_point = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            code_point = lead & 0x1F;
            length = 2;
        }
        // Each continuation byte adds its low six bits. For the up arrow, E2 86 91, the lead
        // leaves 2, the next byte makes 0x86 and the last one 0x2191, which GLYPHS turns into
        // 0x18.
        for (std::size_t k = 1; k < length; ++k)
            code_point = code_point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // -1 means that no character has been found yet. A stray continuation byte also ends up
        // here with a value of 0x80 or more, matches no glyph and is rejected below.
        int character = code_point < 0x80 ? static_cast<int>(code_point) : -1;
        for (const Glyph& glyph : GLYPHS)
            if (glyph.code_point == code_point)
                character = glyph.character;
        // The test on n keeps the last byte free for a NUL. With a size of 81, 80 characters fit;
        // at the next one n is 80 and 80 + 1 >= 81 fails the build.
        if (character < 0 || n + 1 >= size)
            throw "text does not fit its line";
        out[n++] = static_cast<char>(character);
    }
    // Fills the rest with NULs, so the result does not depend on what the buffer held before.
    while (n < size)
        out[n++] = '\0';
}

// Copies bytes without converting them and pads with NULs. Unlike store_cp437() it accepts a text
// that fills or exceeds the field: the excess is cut off and no NUL follows, so readers must go by
// the size of the field.
constexpr void store_text(std::string_view text, char* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        out[i] = i < text.size() ? text[i] : '\0';
}

// Drawn from row 2, column 11 at start-up, until the first window covers it.
inline constexpr std::string_view SIGN_ON[SIGN_ON_LINES] = {
    "┌────────────────────────────────────────────────────┐",
    "│                                                    │",
    "│                        kwe                         │",
    "│                   Version 0.1.0                    │",
    "│                   December 2026                    │",
    "│                                                    │",
    "│                                                    │",
    "│        Copyright (c) 2026 the kwe developers       │",
    "│                 Press F1 for help                  │",
    "│                                                    │",
    "└────────────────────────────────────────────────────┘",
};

// The Help screen: one line per screen row. Every key shown is bound so in KEY_BINDINGS.
inline constexpr std::string_view HELP_TEXT[HELP_LINES] = {
    " ^ Ctrl   # Shift   @ Alt   ↔ toggles a mode                    Any key returns ",
    "─ Files ────────────┬─ Editing ─────────┬─ Cursor ──────────┬─ Blocks ──────────",
    " F1 Help    F3 Quit │ Ins   ↔Insert     │ ^← ^→  Word       │ ^B Mark box       ",
    " F2 Save as #F2 Save│ Del   Delete char │ Home End  Line    │ ^L Mark lines     ",
    " F4 Save and close  │ ^Del  Delete, join│ PgUp PgDn Page    │ ^S Mark stream    ",
    " #F4 Edit  @F4 Next │ Bksp  Delete left │ ^PgUp ^PgDn File  │ ^U Unmark         ",
    " ^F4 Directory list │ ^Bksp Delete word │ ^Home ^End Window │ ^C Copy  ^M Move  ",
    " @F2 Attributes     │ @Bksp Del to end  │ ^G Go to line     │ ^K Copy, keep mark",
    " ^F1 Seek  @F1 Again│ ^D Delete line    │ ^↑ ^↓ Pan up/down │ ^X Delete  ^V Swap",
    " ^Z  ↔Write ^Z      │ ^Y Undelete line  │ @← @→ Pan sideways│ ^O Overlay ^W Fill",
    " @F9 ↔CRLF or LF    │ Esc ^R Undo line  │ #^← #^→ Side page │ ^N Number ^P Print",
    "─ Windows ──────────┤ @Enter Add line   │ Grey- Grey+ Scroll│ ^F Write to file  ",
    " F7 F8 Next/prev    │ #Enter Next line  │ Center Cursor mid │ ^@ Sort box block ",
    " F9 Next hidden     │ ^Enter Begin next │ ^Center Line mid  │ ^T Trim trailing  ",
    " #F7 #F8 Split V/H  │ ^\\ Split  ^J Join │ @1 @2 @3 Set mark │ ^E Expand tabs    ",
    " #F9 Size  ^F9 Zoom │ ^Q Duplicate line │ #@1-3 Go to mark  │ @[ @] Tab compress",
    " ^F8 Redraw screen  │ ^A Date and time  │ ^F6 ^F7 Dirty line│ @< @> Upper/lower ",
    " @F11 ↔Line ends    │ Tab #Tab Next/back├─ Search ──────────┤ @? Strip bit 7    ",
    " @F12 ↔Ruler        │ ^Tab Set tab sizes│ #F5 #F6 Find → ←  │ #@< Rot13 #@? UUE ",
    " @~  ↔Sync windows  │ ^I   ↔Auto-indent │ F5 F6 Again+centre│ #@> Quote e-mail  ",
    "─ Macros ───────────┤ @Tab ↔Smart tabs  │ @F5 @F6 Again     ├─ Format ──────────",
    " @F3 Record #F3 Load│ ^^   ↔Inflate tabs│ ^F5 Replace       │ F11 F12 Paragraph ",
    " ^F3 Save ^Esc Clear│ @F8  ↔Trim blanks │ @F7 ↔Match case   │ #F10-12 Justify   ",
    " ^H  Pause          │ ^_   ↔Word wrap   │ ^[ ^] Find bracket│ ^F10-12 Margins   ",
    "── @F10 Define difference F10 Next diff ┴───────────────────┴───────────────────",
};

} // namespace shipped

// The whole area as kwe is shipped: usable as a constant initialiser
// (`constinit ConfigurationArea configuration = shipped_configuration();`).
constexpr ConfigurationArea shipped_configuration() {
    using namespace shipped;
    // The braces give every member a defined value, which a constant initialiser requires.
    // Whatever is not assigned below keeps that value.
    ConfigurationArea area{};

    // Both tables start with each character weighing its own code. This has to come before the
    // back quote and the accents, which overwrite single entries.
    for (int c = 0; c < 256; ++c) {
        auto weight = static_cast<uint8_t>(c);
        area.sort_order.CaseMatch[c] = weight;
        // Upper-case ASCII letters get the weight of their lower-case form: 'A' goes from 65 to
        // 97. The largest result is 122, so the sum fits in a byte.
        area.sort_order.CaseIgnore[c] = c >= 'A' && c <= 'Z' ? weight + 32 : weight;
    }
    constexpr int BACK_QUOTE = '`';
    // The back quote sorts as an apostrophe in both tables, with weight 39 instead of 96.
    area.sort_order.CaseMatch[BACK_QUOTE] = area.sort_order.CaseIgnore[BACK_QUOTE] = '\'';
    for (const Accent& accent : ACCENTS) {
        auto base = static_cast<uint8_t>(accent.base);
        area.sort_order.CaseMatch[accent.character] = base;
        // The base letter is folded in the same way as plain letters above. 153 with 'O' becomes
        // 111, the weight of 'o' and 'O' in this table.
        area.sort_order.CaseIgnore[accent.character] =
            base >= 'A' && base <= 'Z' ? base + 32 : base;
    }

    ModeSettings& modes = area.modes;
    // The markers are more than labels: find_area() recognises the area inside an executable by
    // them, so each must stand unchanged at its offset.
    store_text(MODES_MARKER, modes.marker, sizeof modes.marker);
    modes.SyncGuard = 1;
    modes.InsertMode = 1;
    modes.IndentMode = 1;
    modes.PTabSize = 8;
    modes.LTabSize = 8;
    modes.SmartTabMode = 1;
    modes.InitialCaseMode = 1;
    // This is an offset and not a pointer, so it can be stored in a file. The text itself is
    // copied into gap_after_two_keys further down, and the two places must agree.
    modes.EndOfFileText = static_cast<int16_t>(END_OF_FILE_TEXT_OFFSET);
    modes.EndOfLineStyle = 1;
    modes.TrimTrailingBlanks = 1;
    modes.RightMargin = 71;
    modes.UndoDepth = 200;
    modes.Backups = 1;
    modes.Ruler = 1;
    modes.DateStyle = 5;
    modes.TimeStyle = 1;

    store_text(COLORS_MARKER, area.colors.marker, sizeof area.colors.marker);
    for (int set = 0; set < 2; ++set)
        for (int entry = 0; entry < COLOR_COUNT; ++entry)
            area.colors.sets[set][entry] = COLORS[set][entry];

    MacroBuffer& macros = area.macros;
    store_text(MACROS_MARKER, macros.marker, sizeof macros.marker);
    // Every key starts without a macro. The explicit value is needed because 0 is a valid record
    // number, that of the first macro in MACROS.
    for (int key = 0; key < MACRO_KEYS; ++key)
        macros.first_stroke[key] = NO_MACRO;
    // Runs on across all macros and is not reset between them, which is what lays their records
    // end to end.
    int record = 0;
    for (const Macro& macro : MACROS) {
        // Must be stored before the inner loop advances record, since it is the number of the
        // macro's first stroke.
        macros.first_stroke[macro.key_code - 256] = static_cast<int16_t>(record);
        for (int i = 0; i < macro.count; ++i, ++record) {
            macros.stroke[record].keycode = static_cast<int16_t>(macro.strokes[i]);
            // Links each stroke to the following record and ends the chain at the last one. For
            // grey-, record 32 points to 33 and 33 holds END_OF_CHAIN; a one-stroke macro ends at
            // once.
            macros.stroke[record].next =
                static_cast<int16_t>(i + 1 < macro.count ? record + 1 : END_OF_CHAIN);
        }
    }
    // Continues from the first record the macros left over, 36 with the present table, and marks
    // the rest as free.
    for (; record < MACRO_STROKES; ++record)
        macros.stroke[record] = {FREE_STROKE_KEYCODE, NO_MACRO};

    store_text(KEYS_MARKER, area.keys.marker, sizeof area.keys.marker);
    // The index is the key code less 256, so the entry written as 256 + 169 sets function[169].
    for (const Binding& binding : KEY_BINDINGS)
        area.keys.function[binding.key_code - 256] = binding.function;

    store_text(TWO_KEYS_MARKER, area.two_keys.marker, sizeof area.two_keys.marker);
    for (std::size_t i = 0; i < std::size(TWO_KEYS); ++i)
        area.two_keys.entry[i] = {static_cast<int16_t>(TWO_KEYS[i].first_key),
                                  static_cast<int16_t>(TWO_KEYS[i].second_key),
                                  TWO_KEYS[i].function};

    // sizeof covers the whole array, including its terminating NUL, so the end of the text is
    // stored along with it.
    for (std::size_t i = 0; i < sizeof DEFAULT_END_OF_FILE_TEXT; ++i)
        area.gap_after_two_keys[i] = static_cast<uint8_t>(DEFAULT_END_OF_FILE_TEXT[i]);
    store_text(AREA_MARK, area.mark, sizeof area.mark);
    // The conversion makes one byte of each frame character, so the length of a line in the area
    // is its width on the screen and not its UTF-8 length.
    for (int line = 0; line < SIGN_ON_LINES; ++line)
        store_cp437(SIGN_ON[line], area.sign_on[line], SIGN_ON_LINE_SIZE);
    for (int line = 0; line < HELP_LINES; ++line)
        store_cp437(HELP_TEXT[line], area.help[line], HELP_LINE_SIZE);
    return area;
}

// kwecfg's built-in ColorTable block, marker included.
constexpr ColorTable utility_default_colors() {
    // A table of its own, because the colour set differs from the one in shipped_configuration():
    // its first entry is 0x4B here and 0x40 there. The monochrome set is taken from COLORS, so a
    // change there reaches both.
    ColorTable table{};
    shipped::store_text(COLORS_MARKER, table.marker, sizeof table.marker);
    for (int entry = 0; entry < COLOR_COUNT; ++entry) {
        table.sets[MONO_SET][entry] = shipped::COLORS[MONO_SET][entry];
        table.sets[COLOR_SET][entry] = shipped::UTILITY_COLOR_SET[entry];
    }
    return table;
}
