// The configuration area: byte layout, shipped contents and the end-of-file text.
#include "common/configuration_area.hpp"
#include "common/names.hpp"
#include "common/shipped_configuration.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the built-in configuration both as raw bytes at fixed offsets and through its named
// fields, so that a shifted field and a changed value both show up. The tests share this one area
// and only read it; constinit makes the build fail if it cannot be computed at compile time.
// Helpers turn key names into table indexes, command names into function codes and macro links
// into stroke lists. With them the tests compare the key table with the help screen and walk the
// macro chains.
constinit ConfigurationArea shipped_area = shipped_configuration();

const uint8_t* bytes_of(const ConfigurationArea& area) {
    return reinterpret_cast<const uint8_t*>(&area);
}

// Puts the word together low byte first and sign-extends it, whatever the alignment: the bytes F2
// 1B give 7154, and FF FF gives -1.
int word_at(const ConfigurationArea& area, std::size_t offset) {
    const uint8_t* bytes = bytes_of(area);
    return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The name must be a known one, because the index goes into the table unchecked;
// HelpMatchesKeyTable asserts that before it calls this.
int function_of_key(const char* key_name) {
    return shipped_area.keys.function[key_index_of_name(key_name)];
}

// Searches the command names in code order. The -1 for an unknown name can equal no entry of the
// byte-sized key table, so a misspelled command fails its comparison.
int code_of_command(std::string_view name) {
    for (int code = 0; code < FUNCTION_COUNT; ++code)
        if (name == command_name(code))
            return code;
    return -1;
}

std::vector<int> macro_of_key(const char* key_name) {
    std::vector<int> strokes;
    int record = shipped_area.macros.first_stroke[key_index_of_name(key_name)];
    // A link outside the record range ends the walk, and so does a key without a macro. The size
    // limit stops a chain that loops back on itself.
    while (record >= 0 && record < MACRO_STROKES && strokes.size() <= MACRO_STROKES) {
        strokes.push_back(shipped_area.macros.stroke[record].keycode);
        record = shipped_area.macros.stroke[record].next;
    }
    return strokes;
}

std::string help_text() {
    std::string text;
    // The whole line array is appended, its closing NUL included, and then a newline, so a search
    // for a help entry cannot match across two lines.
    for (const auto& line : shipped_area.help)
        text.append(line, HELP_LINE_SIZE).push_back('\n');
    return text;
}

} // namespace

TEST(ConfigurationArea, MarkersStandAtTheirOffsets) {
    // Offsets of the original layout, counted from the start of SortOrderTables.
    struct Case {
        std::size_t offset;
        const char* text;
    };
    const Case cases[] = {
        {512, "$ modes"},  {578, "$colors"},  {1182, "$macbuf"},
        {6114, "$  keys"}, {6378, "$twokey"}, {11608, "Configuration area mark"},
    };
    const uint8_t* bytes = bytes_of(shipped_area);
    // The length includes the NUL, so "$ modes" is compared over 8 bytes and a longer marker with
    // the same beginning would fail.
    for (const Case& c : cases)
        EXPECT_EQ(std::memcmp(bytes + c.offset, c.text, std::strlen(c.text) + 1), 0) << c.text;
    // An assertion rather than an expectation, because the loop below indexes both arrays with one
    // counter.
    ASSERT_EQ(std::size(AREA_MARKERS), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AREA_MARKERS[i].offset, cases[i].offset);
        EXPECT_EQ(AREA_MARKERS[i].text,
                  std::string_view(cases[i].text, std::strlen(cases[i].text) + 1));
    }
    // The mark at 11608 has 23 characters and a NUL, which leads to 11632. Eleven sign-on lines of
    // 55 bytes lead on to 12237. The macro file skips the 8-byte marker at 1182 and so begins at
    // 1190.
    EXPECT_EQ(SIGN_ON_OFFSET, 11632u);
    EXPECT_EQ(HELP_OFFSET, 12237u);
    EXPECT_EQ(MACRO_FILE_OFFSET, 1190u);
}

TEST(ConfigurationArea, ModeSettingsBytes) {
    // The values stand in storage order. The 8-byte marker and 29 words of 2 bytes take 66 bytes,
    // which fills the space from 512 up to the colour marker at 578.
    const int shipped_words[] = {0, 0, 1, 0, 1, 1, 8,  8, 1, 0,   1, 0, 0, 7154, 0,
                                 1, 1, 0, 0, 0, 0, 71, 0, 0, 200, 1, 1, 5, 1};
    ASSERT_EQ(std::size(shipped_words), 29u);
    EXPECT_EQ(std::memcmp(bytes_of(shipped_area) + MODES_OFFSET, "$ modes", 8), 0);
    // Word i lies 8 + 2 * i bytes into the block: 7154 has index 13 and is read from 512 + 8 + 26
    // = 546.
    for (std::size_t i = 0; i < std::size(shipped_words); ++i)
        EXPECT_EQ(word_at(shipped_area, MODES_OFFSET + 8 + 2 * i), shipped_words[i]) << i;
    // This field holds a byte offset from the start of the area, not a pointer; end_of_file_text
    // turns it into an address.
    EXPECT_EQ(shipped_area.modes.EndOfFileText, static_cast<int16_t>(END_OF_FILE_TEXT_OFFSET));
}

TEST(ConfigurationArea, ColorSets) {
    EXPECT_EQ(word_at(shipped_area, COLORS_OFFSET + 8), 0x70);       // set 0 FileHeader
    EXPECT_EQ(word_at(shipped_area, COLORS_OFFSET + 8 + 4), 0x01);   // set 0 DirtyLine
    // A set has 14 words, or 28 bytes, so set 1 starts at 8 + 28 = 36. Wrapped lies 14 bytes
    // further in, which makes it entry 7.
    EXPECT_EQ(word_at(shipped_area, COLORS_OFFSET + 36), 0x40);      // set 1 FileHeader
    EXPECT_EQ(word_at(shipped_area, COLORS_OFFSET + 36 + 14), 0x4E); // set 1 Wrapped
    EXPECT_EQ(shipped_area.colors.sets[COLOR_SET][static_cast<int>(ColorEntry::HilitedFile)], 0x7F);
    // The utility's defaults share the monochrome set with the shipped area but have colours of
    // their own: entry 0 of the colour set is 0x4B here and 0x40 there.
    constexpr ColorTable utility = utility_default_colors();
    EXPECT_EQ(std::memcmp(utility.marker, "$colors", 8), 0);
    EXPECT_EQ(std::memcmp(utility.sets[MONO_SET], shipped_area.colors.sets[MONO_SET],
                          sizeof utility.sets[MONO_SET]),
              0);
    EXPECT_EQ(utility.sets[COLOR_SET][0], 0x4B);
    EXPECT_EQ(utility.sets[COLOR_SET][static_cast<int>(ColorEntry::RulerPointer)], 0x0A);
}

TEST(ConfigurationArea, SortOrderTables) {
    struct Case {
        int c, ignore, match;
    };
    // CaseIgnore folds a letter to lower case, while CaseMatch keeps its case. Accented letters go
    // to their base letter in both: 128 becomes 'c' and 'C', but 135 becomes 'c' twice. Codes such
    // as 155 and 255 map to themselves.
    const Case cases[] = {
        {'A', 'a', 'A'}, {'z', 'z', 'z'}, {'`', '\'', '\''}, {128, 'c', 'C'}, {135, 'c', 'c'},
        {142, 'a', 'A'}, {145, 'a', 'a'}, {146, 'a', 'A'},   {152, 'y', 'y'}, {154, 'u', 'U'},
        {155, 155, 155}, {164, 'n', 'n'}, {165, 'n', 'N'},   {166, 166, 166}, {255, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shipped_area.sort_order.CaseIgnore[c.c], c.ignore) << c.c;
        EXPECT_EQ(shipped_area.sort_order.CaseMatch[c.c], c.match) << c.c;
    }
}

TEST(ConfigurationArea, KeyTableEntries) {
    struct Case {
        int index, function;
    };
    // Function 0 means that no command is bound. Such a key can still carry a macro: a+q is 0
    // here, and ShippedMacrosPlay finds a stroke on it.
    const Case cases[] = {
        {key_index_of_name("f1"), 1},
        {key_index_of_name("c+pgdn"), 15},
        {169, 2},
        {key_index_of_name("c+esc"), 129},
        {key_index_of_name("c+k"), 83},
        {key_index_of_name("a+~"), 38},
        {key_index_of_name("grey-"), 27},
        {key_index_of_name("s+a+?"), 97},
        {key_index_of_name("s+c+right"), 24},
        {key_index_of_name("c+@"), 100},
        {key_index_of_name("a+greyenter"), 59},
        {0, 0},
        {key_index_of_name("a+b"), 0},
        {key_index_of_name("c+ins"), 0},
        {key_index_of_name("a+q"), 0},
        {key_index_of_name("s+a+x"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shipped_area.keys.function[c.index], c.function) << c.index;
    // The total catches a binding gained or lost on a key that the samples above leave out.
    int bound = 0;
    for (uint8_t function : shipped_area.keys.function)
        bound += function != 0;
    EXPECT_EQ(bound, 147);
}

TEST(ConfigurationArea, TwoKeyTableHoldsOneEntry) {
    const TwoKeyEntry& first = shipped_area.two_keys.entry[0];
    // KeyCodes from 256 up stand for keys without a character, so 441 is 256 + 185, while the
    // second key is the plain character 'q'.
    EXPECT_EQ(first.first_key, 441);
    EXPECT_EQ(first.second_key, 'q');
    EXPECT_EQ(first.function, 131);
    for (int i = 1; i < TWO_KEY_ENTRIES; ++i) {
        const TwoKeyEntry& entry = shipped_area.two_keys.entry[i];
        EXPECT_TRUE(entry.first_key == 0 && entry.second_key == 0 && entry.function == 0) << i;
    }
}

TEST(ConfigurationArea, MacroChainsAreSound) {
    const MacroBuffer& macros = shipped_area.macros;
    // Shared by all the chains, so a repeated record shows either two chains running together or
    // one chain looping. The failed insert also ends the endless loop below.
    std::set<int> used;
    int chains = 0;
    for (int key = 0; key < MACRO_KEYS; ++key) {
        int record = macros.first_stroke[key];
        if (record == NO_MACRO)
            continue;
        ++chains;
        for (;;) {
            // Has to come before the record is used as an index; an assertion leaves the test at
            // once.
            ASSERT_TRUE(record >= 0 && record < MACRO_STROKES) << key;
            ASSERT_TRUE(used.insert(record).second) << "record " << record << " in two chains";
            int next = macros.stroke[record].next;
            // NO_MACRO has two uses: in first_stroke it marks a key without a macro, and in a
            // record's next it marks the record as free. A chain in use must therefore end in
            // END_OF_CHAIN.
            ASSERT_NE(next, NO_MACRO) << "chain of key " << key << " runs into a free record";
            if (next == END_OF_CHAIN)
                break;
            record = next;
        }
    }
    EXPECT_EQ(chains, 34);
    // Two records more than chains: grey- and grey+ have two strokes each, and the other 32 chains
    // have one, so 32 + 4 = 36.
    EXPECT_EQ(used.size(), 36u);
    int free_records = 0;
    for (int record = 0; record < MACRO_STROKES; ++record) {
        if (macros.stroke[record].next != NO_MACRO)
            continue;
        // Free records must also hold the filler keycode and belong to no chain. The 988 counted
        // here and the 36 in use make 1024.
        ++free_records;
        EXPECT_EQ(macros.stroke[record].keycode, FREE_STROKE_KEYCODE);
        EXPECT_EQ(used.count(record), 0u);
    }
    EXPECT_EQ(free_records, 988);
}

TEST(ConfigurationArea, ShippedMacrosPlay) {
    // Strokes below 256 are characters, so these three macros each type a single one.
    EXPECT_EQ(macro_of_key("a+q"), std::vector<int>{134});
    EXPECT_EQ(macro_of_key("s+a+c"), std::vector<int>{230});
    EXPECT_EQ(macro_of_key("a+~"), std::vector<int>{133});
    // Two strokes in playing order. The first is a key without a character, so its KeyCode is the
    // key index plus 256.
    EXPECT_EQ(macro_of_key("grey-"), (std::vector<int>{256 + key_index_of_name("c+grey-"), 336}));
    EXPECT_EQ(macro_of_key("grey+"), (std::vector<int>{256 + key_index_of_name("c+grey+"), 328}));
    EXPECT_TRUE(macro_of_key("f1").empty());
    // The next-fit layout from record 0: a+q first, grey+ last.
    EXPECT_EQ(shipped_area.macros.first_stroke[key_index_of_name("a+q")], 0);
    // Being last with two strokes, grey+ starts at 34 and just fits into the 36 records in use.
    EXPECT_EQ(shipped_area.macros.first_stroke[key_index_of_name("grey+")], 34);
    // The macro file is the buffer without its marker.
    EXPECT_EQ(word_at(shipped_area, MACRO_FILE_OFFSET + 2 * key_index_of_name("a+q")), 0);
    // The start table has 256 words, or 512 bytes, so this is the first word of record 0: the
    // keycode of the stroke on a+q.
    EXPECT_EQ(word_at(shipped_area, MACRO_FILE_OFFSET + 512), 134);
}

TEST(ConfigurationArea, MarkAndSignOn) {
    EXPECT_STREQ(shipped_area.mark, "Configuration area mark");
    for (const auto& line : shipped_area.sign_on) {
        EXPECT_EQ(std::strlen(line), 54u);
        EXPECT_EQ(line[54], '\0');
    }
    // The frame is drawn with code page 437 line characters: corners at 0xDA, 0xBF and 0xC0, and a
    // side at 0xB3. Without the cast, a signed char would make them negative and the comparison
    // would fail.
    EXPECT_EQ(static_cast<uint8_t>(shipped_area.sign_on[0][0]), 0xDA);
    EXPECT_EQ(static_cast<uint8_t>(shipped_area.sign_on[0][53]), 0xBF);
    EXPECT_EQ(static_cast<uint8_t>(shipped_area.sign_on[5][0]), 0xB3);
    EXPECT_EQ(static_cast<uint8_t>(shipped_area.sign_on[10][0]), 0xC0);
    EXPECT_NE(std::strstr(shipped_area.sign_on[2], "kwe"), nullptr);
    EXPECT_NE(std::strstr(shipped_area.sign_on[8], "Press F1 for help"), nullptr);
}

TEST(ConfigurationArea, HelpLinesFillTheScreen) {
    for (const auto& line : shipped_area.help) {
        // Eighty characters fill a screen row exactly. The next check finds the NUL in the 81st
        // byte, which belongs to the line itself.
        EXPECT_EQ(std::strlen(line), 80u);
        EXPECT_EQ(line[80], '\0');
    }
    std::string legend(shipped_area.help[0]);
    // In code page 437 the byte 0x1D shows as the two-headed arrow that the entries of
    // HelpMatchesKeyTable write as ↔.
    for (const char* part : {"^ Ctrl", "# Shift", "@ Alt", "\x1D toggles a mode"})
        EXPECT_NE(legend.find(part), std::string::npos) << part;
    EXPECT_NE(std::string(shipped_area.help[24]).find("@F10 Define difference F10 Next diff"),
              std::string::npos);
}

// Every entry of the help screen, with the bindings it claims.
TEST(ConfigurationArea, HelpMatchesKeyTable) {
    struct Claim {
        const char* key;
        const char* command;
    };
    struct Entry {
        const char* text;
        std::vector<Claim> claims;
    };
    // The prefixes follow the legend: ^ is c+, # is s+ and @ is a+ in key names, so "#F2 Save"
    // claims s+f2. The spacing inside a text counts, because the whole text is searched for as one
    // piece.
    const Entry entries[] = {
        {"F1 Help    F3 Quit", {{"f1", "Help"}, {"f3", "Quit"}}},
        {"F2 Save as #F2 Save", {{"f2", "SaveAs"}, {"s+f2", "Save"}}},
        {"F4 Save and close", {{"f4", "File"}}},
        {"#F4 Edit  @F4 Next", {{"s+f4", "EditFile"}, {"a+f4", "EditNextFile"}}},
        {"^F4 Directory list", {{"c+f4", "DirList"}}},
        {"@F2 Attributes", {{"a+f2", "SetFileAttributes"}}},
        {"^F1 Seek  @F1 Again",
         {{"c+f1", "DefineSearchAndSeize"}, {"a+f1", "RepeatSearchAndSeize"}}},
        {"^Z  ↔Write ^Z", {{"c+z", "ToggleZ"}}},
        {"@F9 ↔CRLF or LF", {{"a+f9", "ToggleCRLF"}}},
        {"F7 F8 Next/prev", {{"f7", "NextWindow"}, {"f8", "PreviousWindow"}}},
        {"F9 Next hidden", {{"f9", "NextHiddenWindow"}}},
        {"#F7 #F8 Split V/H", {{"s+f7", "SplitVertical"}, {"s+f8", "SplitHorizontal"}}},
        {"#F9 Size  ^F9 Zoom", {{"s+f9", "SizeWindow"}, {"c+f9", "ZoomWindow"}}},
        {"^F8 Redraw screen", {{"c+f8", "RedrawScreen"}}},
        {"@F11 ↔Line ends", {{"a+f11", "ToggleEol"}}},
        {"@F12 ↔Ruler", {{"a+f12", "ToggleRuler"}}},
        {"@~  ↔Sync windows", {{"a+~", "ToggleSync"}}},
        {"@F3 Record #F3 Load", {{"a+f3", "RecordMacro"}, {"s+f3", "LoadMacro"}}},
        {"^F3 Save ^Esc Clear", {{"c+f3", "SaveMacro"}, {"c+esc", "ClearMacro"}}},
        {"^H  Pause", {{"c+h", "Pause"}}},
        {"Ins   ↔Insert", {{"ins", "ToggleOverWrite"}}},
        {"Del   Delete char", {{"del", "DeleteChar"}}},
        {"^Del  Delete, join", {{"c+del", "StreamDeleteChar"}}},
        {"Bksp  Delete left", {{"backspace", "BackSpace"}}},
        {"^Bksp Delete word", {{"c+backspace", "WordDelete"}}},
        {"@Bksp Del to end", {{"a+backspace", "DelEndOfLine"}}},
        {"^D Delete line", {{"c+d", "DeleteLine"}}},
        {"^Y Undelete line", {{"c+y", "UndoDelete"}}},
        {"Esc ^R Undo line", {{"esc", "AbortCommand"}, {"c+r", "UndoLine"}}},
        {"@Enter Add line", {{"a+enter", "AddLine"}}},
        {"#Enter Next line", {{"s+enter", "NextLine"}}},
        {"^Enter Begin next", {{"c+enter", "BegNextLine"}}},
        {"^\\ Split  ^J Join", {{"c+\\", "SplitLine"}, {"c+j", "JoinLine"}}},
        {"^Q Duplicate line", {{"c+q", "DuplicateLine"}}},
        {"^A Date and time", {{"c+a", "DateTimeStamp"}}},
        {"Tab #Tab Next/back", {{"tab", "Tab"}, {"s+tab", "BackTab"}}},
        {"^Tab Set tab sizes", {{"c+tab", "SetTabs"}}},
        {"^I   ↔Auto-indent", {{"c+i", "ToggleIndent"}}},
        {"@Tab ↔Smart tabs", {{"a+tab", "ToggleSmartTabs"}}},
        {"^^   ↔Inflate tabs", {{"c+^", "ToggleTabInflate"}}},
        {"@F8  ↔Trim blanks", {{"a+f8", "ToggleTrailing"}}},
        {"^_   ↔Word wrap", {{"c+_", "ToggleWordWrap"}}},
        {"^← ^→  Word", {{"c+left", "WordLeft"}, {"c+right", "WordRight"}}},
        {"Home End  Line", {{"home", "BegOfLine"}, {"end", "EndOfLine"}}},
        {"PgUp PgDn Page", {{"pgup", "ScreenUp"}, {"pgdn", "ScreenDown"}}},
        {"^PgUp ^PgDn File", {{"c+pgup", "TopOfFile"}, {"c+pgdn", "EndOfFile"}}},
        {"^Home ^End Window", {{"c+home", "TopOfScreen"}, {"c+end", "BotOfScreen"}}},
        {"^G Go to line", {{"c+g", "JumpToLine"}}},
        {"^↑ ^↓ Pan up/down", {{"c+up", "PanUp"}, {"c+down", "PanDn"}}},
        {"@← @→ Pan sideways", {{"a+greyleft", "PanLeft"}, {"a+greyright", "PanRight"}}},
        {"#^← #^→ Side page",
         {{"s+c+left", "HorizontalScreenLeft"}, {"s+c+right", "HorizontalScreenRight"}}},
        {"Grey- Grey+ Scroll", {{"grey-", "ScrollUpLine"}, {"grey+", "ScrollDnLine"}}},
        {"Center Cursor mid", {{"center", "CenterWindow"}}},
        {"^Center Line mid", {{"c+center", "CenterLine"}}},
        {"@1 @2 @3 Set mark", {{"a+1", "SetMark1"}, {"a+2", "SetMark2"}, {"a+3", "SetMark3"}}},
        {"#@1-3 Go to mark",
         {{"s+a+1", "GotoMark1"}, {"s+a+2", "GotoMark2"}, {"s+a+3", "GotoMark3"}}},
        {"^F6 ^F7 Dirty line", {{"c+f6", "PrevDirtyLine"}, {"c+f7", "NextDirtyLine"}}},
        {"#F5 #F6 Find → ←", {{"s+f5", "FindForward"}, {"s+f6", "FindBackward"}}},
        {"F5 F6 Again+centre", {{"f5", "RepeatFindForward1"}, {"f6", "RepeatFindBackward1"}}},
        {"@F5 @F6 Again", {{"a+f5", "RepeatFindForward2"}, {"a+f6", "RepeatFindBackward2"}}},
        {"^F5 Replace", {{"c+f5", "ReplaceString"}}},
        {"@F7 ↔Match case", {{"a+f7", "ToggleSearchCase"}}},
        {"^[ ^] Find bracket", {{"c+[", "ParenBalance"}, {"c+]", "ParenBalance"}}},
        {"^B Mark box", {{"c+b", "MarkBox"}}},
        {"^L Mark lines", {{"c+l", "MarkLine"}}},
        {"^S Mark stream", {{"c+s", "MarkStream"}}},
        {"^U Unmark", {{"c+u", "UnMarkBlock"}}},
        {"^C Copy  ^M Move", {{"c+c", "CopyBlock"}, {"c+m", "MoveBlock"}}},
        {"^K Copy, keep mark", {{"c+k", "KopyBlock"}}},
        {"^X Delete  ^V Swap", {{"c+x", "DeleteBlock"}, {"c+v", "SwapBlock"}}},
        {"^O Overlay ^W Fill", {{"c+o", "OverlayBlock"}, {"c+w", "FillBlock"}}},
        {"^N Number ^P Print", {{"c+n", "NumberBlock"}, {"c+p", "PrintBlock"}}},
        {"^F Write to file", {{"c+f", "BlockToFile"}}},
        {"^@ Sort box block", {{"c+@", "SortBoxBlock"}}},
        {"^T Trim trailing", {{"c+t", "BlockTrimTrailing"}}},
        {"^E Expand tabs", {{"c+e", "BlockExpandTabs"}}},
        {"@[ @] Tab compress", {{"a+[", "BlockCompressTabs"}, {"a+]", "BlockIndentTabs"}}},
        {"@< @> Upper/lower", {{"a+<", "BlockUpperCase"}, {"a+>", "BlockLowerCase"}}},
        {"@? Strip bit 7", {{"a+?", "BlockStripHiBit"}}},
        {"#@< Rot13 #@? UUE", {{"s+a+<", "BlockRot13"}, {"s+a+?", "BlockFixUUE"}}},
        {"#@> Quote e-mail", {{"s+a+>", "BlockEmailReply"}}},
        {"F11 F12 Paragraph", {{"f11", "FormatParagraph"}, {"f12", "FormatText"}}},
        {"#F10-12 Justify",
         {{"s+f10", "LeftJustify"}, {"s+f11", "CenterJustify"}, {"s+f12", "RightJustify"}}},
        {"^F10-12 Margins",
         {{"c+f10", "SetLeftMargin"},
          {"c+f11", "SetParagraphMargin"},
          {"c+f12", "SetRightMargin"}}},
        {"@F10 Define difference", {{"a+f10", "DefineDiff"}}},
        {"F10 Next diff", {{"f10", "RepeatDiff"}}},
    };
    std::string help = help_text();
    for (const Entry& entry : entries) {
        char text[HELP_LINE_SIZE];
        // The help area stores one byte per character, while an arrow in these literals takes
        // several. The text must be converted to code page 437 first, or entries with arrows would
        // never be found.
        shipped::store_cp437(entry.text, text, sizeof text);
        EXPECT_NE(help.find(text), std::string::npos) << entry.text;
        for (const Claim& claim : entry.claims) {
            // A negative index would make function_of_key read in front of the table, so an
            // unknown key name ends the test here.
            ASSERT_GE(key_index_of_name(claim.key), 0) << claim.key;
            EXPECT_EQ(function_of_key(claim.key), code_of_command(claim.command))
                << entry.text << ": " << claim.key;
        }
    }
}

TEST(ConfigurationArea, EndOfFileTextStaysInsideTheArea) {
    // Compares addresses, not contents: the function must return a pointer into the area that it
    // was given.
    EXPECT_EQ(end_of_file_text(shipped_area),
              reinterpret_cast<const char*>(&shipped_area) + END_OF_FILE_TEXT_OFFSET);
    EXPECT_STREQ(end_of_file_text(shipped_area), "<=======   End of File   =======>");

    // A separate area, because the changes below would otherwise reach shipped_area, which the
    // other tests read.
    static ConfigurationArea area;
    area = shipped_configuration();
    area.help[HELP_LINES - 1][HELP_LINE_SIZE - 1] = 'x'; // no NUL after the last help line
    struct Case {
        int word;
        const char* expected;
    };
    // The default text is expected for an offset before the area, for the first one past its end,
    // and for the last help line, whose text now runs on without a NUL. The mark's offset is in
    // range and its text is terminated, so it is returned as it stands.
    const Case cases[] = {
        {-1, DEFAULT_END_OF_FILE_TEXT},
        {static_cast<int16_t>(sizeof(ConfigurationArea)), DEFAULT_END_OF_FILE_TEXT},
        {static_cast<int16_t>(HELP_OFFSET + 24 * HELP_LINE_SIZE), DEFAULT_END_OF_FILE_TEXT},
        {static_cast<int16_t>(MARK_OFFSET), "Configuration area mark"},
    };
    for (const Case& c : cases) {
        area.modes.EndOfFileText = static_cast<int16_t>(c.word);
        EXPECT_STREQ(end_of_file_text(area), c.expected) << c.word;
    }
}
