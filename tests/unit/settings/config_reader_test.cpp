// The configuration file reader: tokens, numbers, lines of every kind and the messages they
// print, on the shipped blocks.
#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "common/names.hpp"
#include "common/shipped_configuration.hpp"
#include "settings/config_line.hpp"
#include "settings/config_text.hpp"
#include "settings/config_tokens.hpp"
#include "settings/mode_line.hpp"
#include "settings/two_key_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Feeds configuration lines to a ConfigReader that starts from the shipped blocks, then compares
// the blocks, the line count and the messages with what is expected. Messages reach this string
// through the capture callback, and SetUp empties it along with restoring the blocks. Some cases
// go through read(), which runs the file reader on text in memory and moves the line count on.
// Others hand one line to parse_configuration_line, which leaves the line number alone. Two tests
// of tokens and numbers and one of the text scan need no reader at all.
std::string printed;

// Appends rather than replaces, so the pieces of a message, or several messages, add up in the
// order they are printed. The length is given, so nothing here relies on a terminating null.
void capture(const char* text, std::size_t length) {
    printed.append(text, length);
}

const ConfigurationArea SHIPPED = shipped_configuration();

struct ConfigReaderTest : ::testing::Test {
    ConfigReader reader;

    void SetUp() override {
        printed.clear();
        reader.blocks.keys = SHIPPED.keys;
        reader.blocks.two_keys = SHIPPED.two_keys;
        reader.blocks.macros = SHIPPED.macros;
        reader.blocks.colors = SHIPPED.colors;
        reader.blocks.modes = SHIPPED.modes;
        reader.blocks.sort_order = SHIPPED.sort_order;
        reader.print = capture;
        start_config_pass(reader);
    }

    // Reads the text as a whole configuration file.
    bool read(const std::string& text) {
        // The stream reads the string's own bytes, so the string must live until fclose; mode "rb"
        // keeps the cast from leading to a write. The line count is not reset here, so a second
        // read() in the same case goes on from where the first stopped.
        std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        bool ok = read_configuration_lines(reader, file);
        std::fclose(file);
        return ok;
    }

    // The index is the key's code less 256: c+k has code 441 and index 185. The name must be a
    // known one, as the result of the lookup is used unchecked.
    int key(const char* name) const { return reader.blocks.keys.function[key_index_of_name(name)]; }

    // The strokes of a key's macro; {-2} when it has none.
    std::vector<int> macro(const char* name) const {
        // A macro is a chain of records: first_stroke gives the first, and each record's next
        // gives the one after it, until a value that is no record.
        const MacroBuffer& m = reader.blocks.macros;
        int record = m.first_stroke[key_index_of_name(name)];
        if (record == NO_MACRO)
            return {-2};
        std::vector<int> strokes;
        // The step limit ends the walk even if a damaged chain runs in a circle; the test then
        // fails on the strokes instead of hanging.
        for (int steps = 0; is_record(record) && steps < MACRO_STROKES; ++steps) {
            strokes.push_back(m.stroke[record].keycode);
            record = m.stroke[record].next;
        }
        return strokes;
    }

    int used_two_keys() const {
        int used = 0;
        // A first_key of 0 marks an empty entry. Empty entries may lie between used ones, so the
        // whole table is looked through.
        for (const TwoKeyEntry& e : reader.blocks.two_keys.entry)
            used += e.first_key != 0;
        return used;
    }

    // The invariant the reader keeps: free records plus the current placeholder.
    void expect_free_count() const {
        // strokes_free is a running count that the reader adjusts as it goes, while
        // count_free_records works it out anew from the buffer. Any path that takes or releases a
        // record without adjusting the count shows up here.
        EXPECT_EQ(reader.strokes_free, count_free_records(reader.blocks.macros));
    }
};
} // namespace

TEST(ConfigTokens, NextTokenStopsAtBlanksAndTheLineEnd) {
    // Only the space separates tokens here: a tab or a lone CR stays inside one, and a null ends
    // the line as LF does. A null rest tells the caller to stop, while "x  " still returns its
    // trailing blanks, since the line's end has not been reached yet.
    const struct {
        const char* text;
        const char* token;
        const char* rest; // nullptr: the line ended
    } cases[] = {
        {"  abc def", "abc", " def"}, {"abc\n", "abc", nullptr},   {"", "", nullptr},
        {"a\tb c", "a\tb", " c"},     {"   \n", "", nullptr},      {"x  ", "x", "  "},
        {"a\rb\n", "a\rb", nullptr},  {"f1\0rest", "f1", nullptr},
    };
    for (const auto& c : cases) {
        std::string_view token;
        const char* rest = next_token(c.text, token);
        EXPECT_EQ(token, c.token) << c.text;
        if (c.rest == nullptr)
            EXPECT_EQ(rest, nullptr) << c.text;
        else
            EXPECT_STREQ(rest, c.rest) << c.text;
    }
}

TEST(ConfigTokens, NumbersSkipBlanksTakeASignAndSaturate) {
    // Reading stops at the first character that is no digit, so "1 2" is 1, and no digits at all
    // give 0. 4294967326 is 2^32 + 30: cut to 32 bits it would pass for 30, a plausible setting,
    // where the saturated value fails a range check.
    const struct {
        const char* token;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {" \t-5x", -5},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"4294967326", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"007", 7},
        {"1 2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_number(c.token), c.value) << c.token;
}

TEST_F(ConfigReaderTest, CommentsAndLinesWithoutAValueChangeNothing) {
    // A copy of the blocks taken before reading, so that one memcmp covers bindings, two-key
    // entries, macros, colours, modes and sort orders together.
    const ConfigBlocks before = reader.blocks;
    // A token that begins with a semicolon stands where the value would be in three of these
    // lines, and leaves them as if they had none. Setting lines without a value are passed over
    // silently, not refused.
    EXPECT_TRUE(read("; a comment\n\n   \nx anything\nf1\nf1 ; comment\nco80_Text\n"
                     "InsertMode ;Off\nc+k q\nc+k q ;Quit\n"));
    EXPECT_EQ(printed, "");
    EXPECT_EQ(std::memcmp(&before, &reader.blocks, sizeof before), 0);
    // The count names the line to be read next: it starts at 1 and ten lines were read, blank ones
    // and comments included.
    EXPECT_EQ(reader.config_line, 11u);
}

TEST_F(ConfigReaderTest, KeyAndTwoKeyLines) {
    ASSERT_TRUE(read("c+k q Quit\nc+k q Quit\n"));
    EXPECT_EQ(used_two_keys(), 1) << "the same two keys read twice leave one entry";
    const TwoKeyEntry& first = reader.blocks.two_keys.entry[0];
    // Named keys have codes from 256 up, 256 + 185 for c+k, while q is its character code, 113.
    // Both kinds may be the second key, as c+q shows below.
    EXPECT_EQ(first.first_key, 441);
    EXPECT_EQ(first.second_key, 113);
    EXPECT_EQ(first.function, 131);
    EXPECT_EQ(key("c+k"), SHIPPED.keys.function[185]) << "the first key keeps its binding";

    ASSERT_TRUE(read("c+k c+q Quit\n"));
    EXPECT_EQ(used_two_keys(), 2);
    EXPECT_EQ(reader.blocks.two_keys.entry[1].second_key, 447);

    // tab is looked up as a command first: c+k is bound to Tab and Quit is ignored.
    ASSERT_TRUE(read("c+k tab Quit\nf9 ClearAllMacros\nf10 null\n"));
    EXPECT_EQ(key("c+k"), TAB);
    EXPECT_EQ(key("f9"), 129);
    EXPECT_EQ(key("f10"), 0);
    EXPECT_EQ(used_two_keys(), 2);
    EXPECT_EQ(printed, "");
}

TEST_F(ConfigReaderTest, ColourLinesSetTheNamedEntryOfTheNamedSet) {
    // Prefix and entry name are matched whatever their case. 127 is the highest number taken here;
    // 128 is among the refused lines of the messages test.
    const struct {
        const char* line;
        int set, entry, value;
    } cases[] = {
        {"mono_text 9\n", MONO_SET, 1, 9},         {"MONO_Text 10\n", MONO_SET, 1, 10},
        {"co80_Overscan 15\n", COLOR_SET, 13, 15}, {"CO80_fileheader 127\n", COLOR_SET, 0, 127},
        {"co80_Text x\n", COLOR_SET, 1, 0}, // no digits read 0
        {"co80_Ruler +0\n", COLOR_SET, 10, 0},
    };
    // No SetUp() between the lines, so the changes to both sets pile up and the check after the
    // loop can tell whether a co80_ line strayed into the monochrome set.
    for (const auto& c : cases) {
        parse_configuration_line(reader, c.line);
        EXPECT_EQ(reader.blocks.colors.sets[c.set][c.entry], c.value) << c.line;
    }
    EXPECT_EQ(reader.blocks.colors.sets[MONO_SET][13], SHIPPED.colors.sets[MONO_SET][13])
        << "a co80_ line leaves the monochrome set";
    EXPECT_EQ(printed, "");
}

TEST_F(ConfigReaderTest, TwoKeyTableClearsDuplicatesAndFillsTheFirstEmptyEntry) {
    TwoKeyTable& table = reader.blocks.two_keys;
    // Empties the table so that the positions checked below depend on these entries alone: 0 and 2
    // are used, 1 is the first gap.
    std::memset(table.entry, 0, sizeof table.entry);
    table.entry[0] = {300, 'a', 5};
    table.entry[2] = {300, 'b', 6};
    // The pair 300, 'b' sits in entry 2. That entry is cleared and the new function goes to entry
    // 1, so a pair may move when it is set again.
    EXPECT_EQ(add_two_key(table, 300, 'b', 7), 0);
    EXPECT_EQ(table.entry[1].function, 7) << "the first empty entry";
    EXPECT_EQ(table.entry[2].first_key, 0) << "the old entry is cleared";
    // Entry i gets first key 257 + i, so no entry is empty, and the pair 300, 1 lies in entry 43.
    for (int i = 0; i < TWO_KEY_ENTRIES; ++i)
        table.entry[i] = {static_cast<int16_t>(257 + i), 1, 1};
    // The pair 999, 1 is not in the table, so no entry is freed and the call returns -1. The next
    // call succeeds because the old entry is cleared before an empty one is looked for; in the
    // other order a full table could not change its own pairs.
    EXPECT_EQ(add_two_key(table, 999, 1, 1), -1);
    EXPECT_EQ(add_two_key(table, 300, 1, 9), 0) << "a duplicate in a full table frees its entry";
    EXPECT_EQ(table.entry[300 - 257].function, 9);
}

TEST_F(ConfigReaderTest, EveryMessageIsEchoedWithTheLine) {
    TwoKeyTable& table = reader.blocks.two_keys;
    // Where the second key is a named one such as c+q, a missing function is reported with an
    // empty name and ;x is taken as the name. The same lines with a plain q are silent in the test
    // of lines without a value.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"bogus 1\n", "Unrecognized editor setting: line 1  :  bogus"},
        {"ClearMacro\n", "Unrecognized editor setting: line 1  :  ClearMacro"},
        {"c+k nokey Quit\n", "Unrecognized function: line 1  : function nokey"},
        {"c+k c+q\n", "Unrecognized function: line 1  : function "},
        {"c+k c+q ;x\n", "Unrecognized function: line 1  : function ;x"},
        {"c+k q Quitt\n", "Unrecognized function: line 1  : function Quitt"},
        {"c+k q Macro\n", "Cannot assign a macro to two-keys: line 1  : function Macro"},
        {"c+k q PlayBack\n", "Cannot assign a macro to two-keys: line 1  : function PlayBack"},
        {"co80_Text 128\n", "Color number out of range: line 1  : number 128"},
        {"mono_Text -1\n", "Color number out of range: line 1  : number -1"},
        {"co80_Text 4294967326\n", "Color number out of range: line 1  : number 4294967326"},
        {"f5 Macro \"ab\n", "Literal not recognized: line 1  : literal  ab"},
        {"f5 Macro zork\n", "Unrecognized key: line 1  : key zork"},
    };
    for (const auto& c : cases) {
        SetUp();
        reader.blocks.two_keys = table;
        parse_configuration_line(reader, c.line);
        // The line is echoed with its own line break, so the message starts on a new line; the
        // message then adds its own.
        EXPECT_EQ(printed, std::string("==> ") + c.line + c.message + "\n") << c.line;
    }
    // A full table, then a full macro buffer.
    SetUp();
    // A nonzero first_key in each entry leaves no room, and none of them is the pair c+k q, so no
    // duplicate frees one.
    for (TwoKeyEntry& e : reader.blocks.two_keys.entry)
        e = {257, 1, 1};
    parse_configuration_line(reader, "c+k q Quit\n");
    EXPECT_EQ(printed, "==> c+k q Quit\nOut of room for two-key: line 1  : function Quit\n");
    SetUp();
    // The reader goes by this count, not by a search of the records: with it at 0 the stroke is
    // refused although the buffer still has free ones.
    reader.strokes_free = 0;
    parse_configuration_line(reader, "f5 Macro \"a\"");
    EXPECT_EQ(printed, "==> f5 Macro \"a\"No more room in macro buffer:  line 1\n")
        << "a line without a line break runs into its message";
}

TEST_F(ConfigReaderTest, EveryModeKeywordAcceptsItsValuesAndRefusesWithItsText) {
    // The stored number is not always the one written: margins are written from 1 and stored from
    // 0, so LeftMargin 71 is kept as 70 and RightMargin 1040 as 1039. Tab sizes are stored as
    // written.
    const struct {
        const char* keyword;
        const char* good;
        int stored;
        const char* bad;
        const char* error;
    } cases[] = {
        {"InsertMode", "off", 0, "of", "Off/On error: "},
        {"IndentMode", "Off", 0, "1", "Off/On error: "},
        {"SmartTabMode", "OFF", 0, "", "Off/On error: "},
        {"TrimTrailingBlanks", "Off", 0, "0", "Off/On error: "},
        {"DisplayEndOfLine", "On", 1, "yes", "Off/On error: "},
        {"Backups", "Off", 0, "Onn", "Off/On error: "},
        {"Ruler", "Off", 0, "x", "Off/On error: "},
        {"InflateTabs", "on", 1, "x", "Off/On error: "},
        {"JustifyRightMargin", "On", 1, "x", "Off/On error: "},
        {"PTabSize", "520", 520, "0", "Tab error: "},
        {"LTabSize", "1", 1, "521", "Tab error: "},
        {"LeftMargin", "71", 70, "72", "Left margin error: "},
        {"ParagraphMargin", "1", 0, "0", "Paragraph margin error: "},
        {"RightMargin", "1040", 1039, "1041", "Right margin error: "},
        {"ControlZ", "Write_Z", 1, "Z", "Control Z error: "},
        {"EndOfLineStyle", "LF", 2, "CR", "CRLF or LF error: "},
        {"WordWrapMode", "DynamicWrap", 2, "On", "Word wrap error: "},
        {"CursorStyle", "Large", 1, "Big", "Cursor size error: "},
        {"DateStyle", "mm_dd_yy", 0, "DD_MM", "Date format error: "},
        {"TimeStyle", "12_Hour", 0, "12", "Time format error: "},
        {"InitialCaseMode", "MATCH", 2, "Ignore_", "Initial Case Mode error: "},
    };
    for (const auto& c : cases) {
        SetUp();
        auto keyword = static_cast<ModeKeyword>(mode_keyword_of_name(c.keyword));
        // mode_field gives a pointer to member, so one loop serves all the keywords. The reference
        // stays good across the parsing, which changes the blocks in place, but the value before
        // is read after SetUp() has restored it.
        int16_t& field = reader.blocks.modes.*mode_field(keyword);
        int16_t before = field;
        // The added x gives SmartTabMode, whose bad text is empty, a value to refuse; a line
        // without one would be passed over in silence. Numbers are not disturbed, as reading stops
        // at the x: "521x" is still 521, one past the largest tab size.
        std::string bad = std::string(c.keyword) + " " + c.bad + "x\n";
        parse_configuration_line(reader, bad.c_str());
        EXPECT_EQ(field, before) << bad;
        EXPECT_EQ(printed,
                  "==> " + bad + c.error + " line = 1  :  unknown mode = " + c.bad + "x\n");
        printed.clear();
        std::string good = std::string(c.keyword) + " " + c.good + "\n";
        parse_configuration_line(reader, good.c_str());
        EXPECT_EQ(field, c.stored) << good;
        EXPECT_EQ(printed, "") << good;
    }
}

TEST_F(ConfigReaderTest, MarginsAreCheckedAgainstTheOtherAsItStandsThen) {
    // The steps build on each other, so their order matters. LeftMargin 72 is refused while the
    // right margin is stored as 71, accepted once RightMargin 80 has stored 79, and refused again
    // after RightMargin 71 has stored 70.
    const struct {
        const char* line;
        bool refused;
        int left, right;
    } steps[] = {
        {"LeftMargin 72\n", true, 0, 71}, // right margin column 72, stored 71
        {"RightMargin 80\n", false, 0, 79},
        {"LeftMargin 72\n", false, 71, 79},
        {"RightMargin 70\n", true, 71, 79}, // below the stored left margin (71)
        // The 1-based number against the stored 0-based one: column 71 left of column 72.
        {"RightMargin 71\n", false, 71, 70},
        {"LeftMargin 72\n", true, 71, 70},
        {"LeftMargin 1\n", false, 0, 70},
        {"RightMargin 0\n", true, 0, 70}, // would store -1
        {"RightMargin x\n", true, 0, 70}, // no digits read 0
    };
    for (const auto& s : steps) {
        printed.clear();
        parse_configuration_line(reader, s.line);
        // A refusal is told by its message; the two checks after it show that a refused line
        // leaves both margins as they were.
        EXPECT_EQ(!printed.empty(), s.refused) << s.line;
        EXPECT_EQ(reader.blocks.modes.LeftMargin, s.left) << s.line;
        EXPECT_EQ(reader.blocks.modes.RightMargin, s.right) << s.line;
    }
}

TEST_F(ConfigReaderTest, SortOrderStringsStartAtByte33AndStopAtTheTableEnd) {
    // Character i of the string goes to byte 33 + i, so position 222 fills byte 255, the last of
    // the table. The 77 characters after it must be dropped, not written past the end.
    std::string long_string(300, 'z');
    long_string[0] = 'A';
    long_string[222] = 'E'; // byte 255
    ASSERT_TRUE(read("CaseMatch " + long_string + "\nCaseIgnore ba\n"));
    const SortOrderTables& s = reader.blocks.sort_order;
    EXPECT_EQ(s.CaseMatch[32], 32);
    EXPECT_EQ(s.CaseMatch[33], 'A');
    EXPECT_EQ(s.CaseMatch[254], 'z');
    EXPECT_EQ(s.CaseMatch[255], 'E');
    // 'A' is byte 65, which takes position 32 of the string, a 'z'.
    EXPECT_EQ(s.CaseMatch['A'], 'z') << "the string overwrites the identity";
    EXPECT_EQ(s.CaseIgnore[33], 'b');
    EXPECT_EQ(s.CaseIgnore[34], 'a');
    // The string "ba" sets bytes 33 and 34 and no more, so 'Q' still has the value the table was
    // started with.
    EXPECT_EQ(s.CaseIgnore['Q'], 'q') << "CaseIgnore starts from folded letters";
    EXPECT_EQ(s.CaseIgnore[0x80], 0x80) << "accents are not kept";
    EXPECT_EQ(printed, "");
}

TEST_F(ConfigReaderTest, MacroText) {
    // Characters in a literal are stored as their own codes and named keys as codes from 256 up.
    // Inside a literal a doubled quote stands for one quote, so "a""""b" gives a, two quotes and
    // b. The key is bound to PLAY_BACK if at least one stroke was stored, else to 0. An unknown
    // key name such as zork is left out and the rest of the line still counts.
    const struct {
        const char* line;
        const char* key;
        std::vector<int> strokes; // {-2}: no macro
        int binding;
    } cases[] = {
        {"f5 Macro \"abc\" enter\n", "f5", {97, 98, 99, 262}, PLAY_BACK},
        {"f5 Macro\n", "f5", {-2}, 0},
        {"f5 PlayBack ; nothing\n", "f5", {-2}, 0},
        {"f5 Macro a+f3 \"x\"\n", "f5", {'x'}, PLAY_BACK}, // a+f3 is RecordMacro
        {"f5 Macro \"say \"\"hi\"\"\"\n", "f5", {'s', 'a', 'y', ' ', '"', 'h', 'i', '"'}, 126},
        {"f5 Macro \"a\"\"\"\"b\" ;c\n", "f5", {'a', '"', '"', 'b'}, PLAY_BACK},
        {"f5 Macro \"\"\n", "f5", {-2}, 0},
        {"f5 Macro \"open\n", "f5", {-2}, 0},
        {"f5 Macro \"ab\"\"cd\" zork up\n", "f5", {'a', 'b', '"', 'c', 'd', 328}, PLAY_BACK},
        {"a+q Quit\n", "a+q", {-2}, QUIT}, // a command line releases the key's macro
        {"a+q Macro left\n", "a+q", {331}, PLAY_BACK},
    };
    for (const auto& c : cases) {
        SetUp();
        parse_configuration_line(reader, c.line);
        EXPECT_EQ(macro(c.key), c.strokes) << c.line;
        EXPECT_EQ(key(c.key), c.binding) << c.line;
        expect_free_count();
    }
}

TEST_F(ConfigReaderTest, AFullMacroBufferRefusesEveryStrokeAndLeavesTheKeyUnbound) {
    // Fill every free record with one long macro.
    std::string line = "f5 Macro";
    // More strokes than can fit, since the shipped macros already hold 36 records. The line is
    // parsed directly, as the file reader would cut one of this length into several lines.
    for (int i = 0; i < MACRO_STROKES; ++i)
        line += " up";
    line += "\n";
    parse_configuration_line(reader, line.c_str());
    // The strokes that fitted are kept when the buffer runs out: 988 + 36 = 1024 records.
    EXPECT_EQ(macro("f5").size(), 988u) << "the records the shipped macros leave";
    EXPECT_EQ(reader.strokes_free, 0);
    EXPECT_NE(printed.find("No more room in macro buffer:  line 1"), std::string::npos);
    expect_free_count();

    printed.clear();
    // Set by hand, because parsing a single line does not move the count on.
    reader.config_line = 2;
    parse_configuration_line(reader, "f6 Macro down \"ab\"\n");
    EXPECT_EQ(printed, "==> f6 Macro down \"ab\"\nNo more room in macro buffer:  line 2\n"
                       "==> f6 Macro down \"ab\"\nNo more room in macro buffer:  line 2\n")
        << "one message for the key, one for the literal, which stops at its first character";
    EXPECT_EQ(macro("f6"), std::vector<int>{-2});
    EXPECT_EQ(key("f6"), 0);
    expect_free_count();

    // Releasing a macro makes room again, next-fit after the chain's last record.
    parse_configuration_line(reader, "a+q Null\n");
    EXPECT_EQ(reader.strokes_free, 1);
    parse_configuration_line(reader, "f6 Macro down\n");
    EXPECT_EQ(macro("f6"), std::vector<int>{336});
    expect_free_count();
}

TEST_F(ConfigReaderTest, AReadErrorEndsThePassAndSaysSo) {
    // A file that gives two lines, then fails.
    struct Source {
        std::string text = "InsertMode Off\nRuler Off\n";
        bool given = false;
    } source;
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* s = static_cast<Source*>(cookie);
        // The first call hands over the text and the next one returns -1, which sets the stream's
        // error flag. Returning 0 would look like a normal end of file, and the pass would have
        // nothing to report.
        if (s->given)
            return -1;
        s->given = true;
        std::size_t n = std::min(size, s->text.size());
        std::memcpy(buffer, s->text.data(), n);
        return static_cast<ssize_t>(n);
    };
    std::FILE* file = fopencookie(&source, "r", io);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(read_configuration_lines(reader, file));
    std::fclose(file);
    // Two lines were read, so the count stands at the third; the failed read adds no line.
    EXPECT_EQ(reader.config_line, 3u);
    EXPECT_EQ(reader.blocks.modes.Ruler, 0) << "the lines before the error were read";
}

TEST_F(ConfigReaderTest, LongLinesAreReadAsSeveralAndCRLFAsLF) {
    std::string long_line(1600, ' ');
    long_line.replace(0, 5, "bogus");
    // The name nokey begins at offset 1499. The second message has it whole, so the first piece
    // takes at most 1499 characters; one more would leave "okey" for the second.
    long_line.replace(1499, 5, "nokey");
    ASSERT_TRUE(read(long_line + "\r\nInsertMode Off\r\nRuler Off\x1AInsertMode On\n"));
    // The long line counts as 1 and 2, InsertMode as 3 and Ruler as 4, although Ctrl-Z and no line
    // break ends the last, so 5 would be next.
    EXPECT_EQ(reader.config_line, 5u) << "1600 characters count as two lines";
    EXPECT_NE(printed.find("Unrecognized editor setting: line 1  :  bogus"), std::string::npos);
    EXPECT_NE(printed.find("Unrecognized editor setting: line 2  :  nokey"), std::string::npos);
    EXPECT_EQ(reader.blocks.modes.InsertMode, 0) << "CR LF reads as LF: Off is the last token";
    EXPECT_EQ(reader.blocks.modes.Ruler, 0);
    EXPECT_EQ(printed.find("InsertMode On"), std::string::npos) << "Ctrl-Z ends the file";
}

TEST_F(ConfigReaderTest, MacroLinesGiveAMacroAndLeaveTheBinding) {
    // With Macro first and the key second, the line sets the strokes and not what the key does. In
    // "f5 Macro ..." the order is the other way round and the key is bound as well.
    ASSERT_TRUE(read("Macro f5 \"ab\" enter\nMacro a+q\nmacro+ f5 \"c\"\nMACRO+ f6 up\n"));
    EXPECT_EQ(macro("f5"), (std::vector<int>{'a', 'b', 262, 'c'})) << "Macro+ adds to the end";
    EXPECT_EQ(key("f5"), SHIPPED.keys.function[key_index_of_name("f5")]);
    EXPECT_EQ(macro("a+q"), std::vector<int>{-2}) << "an empty Macro line takes the macro away";
    EXPECT_EQ(macro("f6"), std::vector<int>{328}) << "Macro+ on a key without a macro begins one";
    EXPECT_EQ(key("f6"), SHIPPED.keys.function[key_index_of_name("f6")]);
    expect_free_count();

    // A key bound to PlayBack keeps it when a Macro line empties its macro.
    ASSERT_TRUE(read("f7 Macro \"x\"\nMacro f7\n"));
    EXPECT_EQ(key("f7"), PLAY_BACK);
    EXPECT_EQ(macro("f7"), std::vector<int>{-2});

    ASSERT_TRUE(read("Macro nokey \"x\"\nMacro\nMacro ;f5\n"));
    EXPECT_EQ(printed, "==> Macro nokey \"x\"\nUnrecognized key: line 7  : key nokey\n");
    expect_free_count();
}

TEST_F(ConfigReaderTest, AnAtTokenPutsTheNextStrokeInItsRecord) {
    const MacroBuffer& m = reader.blocks.macros;
    // The shipped macros hold records 0 to 35.
    ASSERT_TRUE(read("Macro f5 @900 \"a\" @40 \"bc\" @37 up\nMacro+ f5 down\n"));
    EXPECT_EQ(printed, "");
    EXPECT_EQ(macro("f5"), (std::vector<int>{'a', 'b', 'c', 328, 336}));
    EXPECT_EQ(m.first_stroke[key_index_of_name("f5")], 900) << "the placeholder moved there";
    EXPECT_EQ(m.stroke[900].next, 40);
    EXPECT_EQ(m.stroke[40].next, 41) << "then next-fit after it";
    EXPECT_EQ(m.stroke[41].next, 37);
    EXPECT_EQ(m.stroke[37].next, 38) << "Macro+ goes on by next-fit";
    EXPECT_EQ(m.stroke[38].next, END_OF_CHAIN);
    // Moving the placeholder to 900 must give record 36 back as free, or the free count would be
    // one short.
    EXPECT_EQ(m.stroke[36].next, NO_MACRO) << "where the placeholder began";
    expect_free_count();
}

TEST_F(ConfigReaderTest, AnAtTokenNeedsAFreeRecord) {
    // Records 0 to 35 hold the shipped macros: @0 is refused and the stroke goes by next-fit.
    ASSERT_TRUE(read("Macro f5 \"a\" @0 \"b\" @1024 @x1 @77777 \"c\"\n"));
    EXPECT_EQ(macro("f5"), (std::vector<int>{'a', 'b', 'c'}));
    // This shipped macro must come through unchanged, as a sign that a refused @ token writes to
    // no record in use.
    EXPECT_EQ(macro("a+q"), std::vector<int>{134});
    for (const char* token : {"@0", "@1024", "@x1", "@77777"})
        EXPECT_NE(printed.find(std::string("Unrecognized key: line 1  : key ") + token + "\n"),
                  std::string::npos)
            << token;
    expect_free_count();
}

TEST_F(ConfigReaderTest, UTF8FilesAreTakenInCodePage437) {
    // é is 130, ☺ (U+263A) 1, ♪ 13, → 26 and the no-break space 255 in code page 437. € has
    // no place there and stays its three bytes; ◙ would be a line feed and stays too.
    std::string text = "\xEF\xBB\xBF"
                       "f5 Macro \"\xC3\xA9\xE2\x98\xBA\xE2\x99\xAA\xE2\x86\x92\xC2\xA0\"\n"
                       "f6 Macro \"\xE2\x82\xAC\xE2\x97\x99\"\n";
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    ASSERT_TRUE(scan_config_text(file).utf8);
    // The scan has read the file to its end; without going back, the reader would find no lines.
    std::rewind(file);
    // The third argument asks for the change to code page 437. read() leaves it out, and its bytes
    // are taken as they are.
    ASSERT_TRUE(read_configuration_lines(reader, file, true));
    std::fclose(file);
    EXPECT_EQ(printed, "") << "the byte order mark is skipped";
    EXPECT_EQ(macro("f5"), (std::vector<int>{130, 1, 13, 26, 255}));
    EXPECT_EQ(macro("f6"), (std::vector<int>{0xE2, 0x82, 0xAC, 0xE2, 0x97, 0x99}));

    // As bytes, the same file is what kwecfg read before: every byte a character.
    printed.clear();
    ASSERT_TRUE(read("f5 Macro \"\xC3\xA9\"\n"));
    EXPECT_EQ(macro("f5"), (std::vector<int>{0xC3, 0xA9}));
}

TEST(ConfigText, TheScanFindsBadUTF8AndTheLongestLine) {
    // Lengths are in bytes without the line end: a two-byte and a three-byte character make 5, and
    // CR LF is not counted. Of equally long lines the first is named, as in "ok\nok\n". A bad line
    // of 0 means the text is valid, and an empty file has no longest line, so its number is 0 too.
    const struct {
        std::string text;
        bool utf8;
        uint32_t bad_line;
        uint64_t longest;
        uint32_t longest_line;
    } cases[] = {
        {"ab\r\ncde\n", true, 0, 3, 2},
        {"", true, 0, 0, 0},
        {"x\n\xC3\xA9\xE2\x82\xAC\n", true, 0, 5, 2},
        {"ok\n\xE9t\xE9\n", false, 2, 3, 2},         // Latin-1
        {"ok\nok\n\xC3", false, 3, 2, 1},            // cut short at the end
        {"\xC0\xAF\n", false, 1, 2, 1},              // overlong
        {"\xED\xA0\x80\n", false, 1, 3, 1},          // a surrogate
        {"\xF4\x90\x80\x80\n", false, 1, 4, 1},      // past U+10FFFF
        {"ok\x1A\xFF\xFF\xFF\xFF\n", true, 0, 2, 1}, // a Ctrl-Z ends the file
        {std::string(5000, 'x') + "\nx\r", true, 0, 5000, 1},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // An empty string is opened with size 1 over its terminating null, and that one byte is
        // then read away, so the scan starts at the end of the file.
        std::FILE* file = fmemopen(text.data(), std::max<std::size_t>(text.size(), 1), "rb");
        if (text.empty())
            std::fgetc(file); // an empty stream: fmemopen takes no size 0
        ConfigTextShape shape = scan_config_text(file);
        std::fclose(file);
        EXPECT_EQ(shape.utf8, c.utf8) << c.text;
        EXPECT_EQ(shape.bad_utf8_line, c.bad_line) << c.text;
        EXPECT_EQ(shape.longest_line, c.longest) << c.text;
        EXPECT_EQ(shape.longest_line_number, c.longest_line) << c.text;
        EXPECT_FALSE(shape.read_error);
    }
}

TEST_F(ConfigReaderTest, SettingsAreNotedAndReportsCanGoElsewhere) {
    // Static, so that the lambdas below can reach them without a capture. They outlast the test
    // body, hence the clearing before use.
    static std::vector<std::string> noted;
    static std::vector<std::string> reported;
    noted.clear();
    reported.clear();
    // Each note reads line:kind:first:second. For kind 2 the two numbers are key codes, 441 and
    // 119 for c+k w, while a binding or macro has the key's index: 63 for f5, whose code is 319.
    reader.on_set = [](ConfigReader& r, const Setting& s) {
        noted.push_back(std::to_string(r.config_line) + ":" +
                        std::to_string(static_cast<int>(s.kind)) + ":" + std::to_string(s.first) +
                        ":" + std::to_string(s.second));
    };
    // The message comes here without the "==> " echo of the line and without a line break, and
    // nothing goes to print.
    reader.on_report = [](ConfigReader& r, std::string_view message) {
        reported.push_back(std::to_string(r.config_line) + " " + std::string(message));
    };
    reader.report_limit = 2;
    ASSERT_TRUE(read("f5 Quit\nc+k w Save\nmono_Text 9\nRuler Off\nCaseMatch xyz\nMacro f6 up\n"
                     "bad1\nbad2\nbad3\n"));
    EXPECT_EQ(noted, (std::vector<std::string>{
                         "1:1:63:0", "1:0:63:0", // f5: its macro released, its binding
                         "2:2:441:119",          // the two keys c+k w
                         "3:3:0:1", "4:4:6:0", "5:5:1:0",
                         "6:1:64:0", // f6's macro
                     }));
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "7 Unrecognized editor setting: line 7  :  bad1",
                            "8 Unrecognized editor setting: line 8  :  bad2",
                        }));
    EXPECT_EQ(reader.reports, 3u) << "the third is counted, not sent";
    EXPECT_EQ(printed, "");
}
