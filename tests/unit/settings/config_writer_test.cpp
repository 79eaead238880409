// Settings written as a configuration file: read back over a fresh copy of the shipped blocks,
// the file gives the blocks byte for byte, and what it cannot say is named.
#include "common/function_codes.hpp"
#include "common/macro_file.hpp"
#include "common/macro_store.hpp"
#include "common/names.hpp"
#include "common/shipped_configuration.hpp"
#include "settings/config_line.hpp"
#include "settings/config_text.hpp"
#include "settings/config_writer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The baseline of these tests: lines are read over it, and the writer is given it as the state a
// reader starts from. It is constexpr, so a test that wants other blocks changes a copy.
constexpr ConfigBlocks SHIPPED = blocks_of(shipped_configuration());

// Compares raw bytes, so fields no line can express and unused macro records count as much as the
// settings themselves.
bool same(const ConfigBlocks& a, const ConfigBlocks& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each line gets its own newline and an empty list gives "", which is what expect_round_trip()
// compares with to see that nothing was lost.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Reads text over base as one pass; the problems it reported go to reports.
ConfigBlocks read_over(const ConfigBlocks& base, const std::string& text,
                       uint32_t* reports = nullptr) {
    ConfigReader reader;
    reader.blocks = base;
    start_config_pass(reader);
    reader.report_limit = 0;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, so they do not compile in a
    // function that returns blocks.
    EXPECT_TRUE(read_configuration_text(reader, text));
    // Callers that leave reports out, such as made_by(), do not learn how many lines the reader
    // complained about.
    if (reports != nullptr)
        *reports = reader.reports;
    return reader.blocks;
}

// Blocks as the reader makes them from the shipped ones.
ConfigBlocks made_by(const std::string& lines) {
    return read_over(SHIPPED, lines);
}

// The file of target read over fresh must give target back and report nothing.
void expect_round_trip(const ConfigBlocks& target, const ConfigBlocks& fresh,
                       const std::string& what) {
    // The writer gets the same fresh blocks that the text is read over below. The two must match,
    // since the file is only promised to give target back from that starting point.
    ConfigFile file = write_configuration(target, fresh);
    EXPECT_EQ(joined(file.lost), "") << what;
    uint32_t reports = 0;
    ConfigBlocks back = read_over(fresh, file.text, &reports);
    EXPECT_EQ(reports, 0u) << what;
    EXPECT_TRUE(same(back, target)) << what << ": " << joined(block_differences(back, target));
    std::istringstream lines(file.text);
    // getline() drops the newline, so size() is the bare line. Staying below LINE_ROOM - 1 means
    // that a line and two more characters still fit in LINE_ROOM.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LT(line.size(), static_cast<std::size_t>(LINE_ROOM - 1)) << what;
}

bool places_records(const std::string& text) {
    return std::regex_search(text, std::regex(" @[0-9]"));
}
} // namespace

TEST(ConfigWriter, TheShippedBlocksComeBackByteForByte) {
    expect_round_trip(SHIPPED, SHIPPED, "shipped");
    // Target and fresh are equal here, yet the lines looked for below must be present: settings
    // that do not differ from fresh are written too.
    ConfigFile file = write_configuration(SHIPPED, SHIPPED);
    // The shipped Alt-letter macros keep their unbound keys: "Macro KEY", not "KEY Macro".
    EXPECT_NE(file.text.find("Macro a+q       \"\xC3\xA5\"\n"), std::string::npos);
    EXPECT_NE(file.text.find("Macro grey-     c+grey- down\n"), std::string::npos);
    // Goes with the macro of a+q above: the key owns a macro, but its binding is Null, so the file
    // needs one line for each.
    EXPECT_NE(file.text.find("a+q             Null\n"), std::string::npos);
    EXPECT_NE(file.text.find("c+k             q Quit\n"), std::string::npos);
    EXPECT_EQ(file.text.find("not read back"), std::string::npos);
    EXPECT_FALSE(places_records(file.text)) << "the shipped records need no @N";
}

TEST(ConfigWriter, ChangesTheReaderMakesComeBack) {
    // Each case is a piece of configuration text. The reader turns it into the target blocks, so
    // the writer is tested on states the reader can really produce.
    const struct {
        const char* what;
        // nullptr asks for the generated text of the last case.
        const char* lines;
    } cases[] = {
        {"a binding and an unbinding", "f5 Quit\nf1 Null\n"},
        {"a macro bound to PlayBack", "f6 Macro \"hi \"\"you\"\"\" enter c+f5\n"},
        {"a shipped macro's key bound", "a+q DeleteLine\n"},
        {"PlayBack without a macro", "f6 Macro \"x\"\nMacro f6\n"},
        {"released records reused", "a+e Null\na+y Null\nf5 Macro \"abcdef\"\nf6 Macro up\n"},
        {"two-keys", "c+k w Save\nc+k q Exit\nc+k c+q Null\nc+x \xE9 Quit\n"},
        {"colours and modes", "co80_Text 30\nmono_Overscan 0\nInsertMode Off\nPTabSize 520\n"
                              "WordWrapMode DynamicWrap\nDateStyle MM_DD_YY\n"},
        {"margins", "RightMargin 1040\nLeftMargin 900\nParagraphMargin 1039\n"},
        {"a left margin right of the right one", "LeftMargin 10\nRightMargin 9\n"},
        {"a paragraph margin right of the right one", "ParagraphMargin 50\nRightMargin 20\n"},
        {"sort tables", "CaseIgnore zyx\x80\xFF\nCaseMatch !\n"},
        {"every character", nullptr},
    };
    for (const auto& c : cases) {
        std::string lines;
        if (c.lines != nullptr) {
            lines = c.lines;
        } else {
            // Every character but NUL and line feed, in literals spread over Macro+ lines.
            for (int start = 1; start < 256; start += 32) {
                // Starts run 1, 33, 65 up to 225, so there are eight lines of up to 32 characters,
                // the last ending at 255. The first line binds f7 and starts its macro; the others
                // must be Macro+ to add to it instead of replacing it.
                lines += start == 1 ? "f7 Macro \"" : "Macro+ f7 \"";
                // A line feed would end the configuration line, so it is left out. A quote is
                // doubled, as in the "hi ""you""" case, because a single one would close the
                // literal.
                for (int ch = start; ch < start + 32 && ch < 256; ++ch)
                    if (ch != '\n')
                        lines += ch == '"' ? std::string("\"\"") : std::string(1, char(ch));
                lines += "\"\n";
            }
        }
        ConfigBlocks target = made_by(lines);
        // Guards against an empty case: lines that changed nothing would pass the round trip
        // without testing the change they are named for.
        ASSERT_FALSE(same(target, SHIPPED)) << c.what;
        expect_round_trip(target, SHIPPED, c.what);
        // Here fresh already holds the changes, so reading the file must replace macros and
        // entries with themselves, leaving every record where it was.
        expect_round_trip(target, target, std::string(c.what) + ", over itself");
    }
}

TEST(ConfigWriter, ALongMacroAndAScatteredStoreComeBack) {
    // A macro of 700 key names spreads over Macro+ lines.
    std::string lines = "f5 Macro";
    for (int i = 0; i < 700; ++i) {
        // A new line starts at stroke 100, 200 and so on up to 600: one "f5 Macro" line and six
        // "Macro+ f5" lines with 100 key names each.
        if (i % 100 == 0 && i > 0)
            lines += "\nMacro+ f5";
        lines += i % 2 ? " c+right" : " down";
    }
    ConfigBlocks target = made_by(lines + "\n");
    // Of 1024 records the shipped macros use 36, and each key name takes one more: 1024 - 36 - 700
    // = 288 stay free. A Macro+ line that was dropped would show up here.
    ASSERT_EQ(count_free_records(target.macros), 1024 - 36 - 700);
    ConfigFile file = write_configuration(target, SHIPPED);
    EXPECT_NE(file.text.find("\nMacro+ f5 "), std::string::npos);
    expect_round_trip(target, SHIPPED, "a long macro");

    // As the editor's recorder leaves the store: A, B, then A again, longer, around B, and a
    // macro that wraps to the records the shipped ones left.
    ConfigBlocks store = SHIPPED;
    // A reference into store, so what record() does to m is already in the blocks that get
    // written.
    MacroBuffer& m = store.macros;
    // Records the way a user would: the key's old chain is freed first, then strokes are appended
    // one at a time, cycling through a to z. A failed ASSERT leaves only the lambda, not the test,
    // so the store is checked again before it is written.
    auto record = [&m](int key, int strokes) {
        free_chain(m, key);
        ASSERT_TRUE(begin_chain(m, key));
        bool took;
        for (int i = 0; i < strokes; ++i)
            ASSERT_TRUE(append_stroke(m, key, static_cast<int16_t>('a' + i % 26), took));
    };
    int f5 = key_index_of_name("f5"), f6 = key_index_of_name("f6"), f7 = key_index_of_name("f7");
    record(f5, 3);
    record(f6, 2);
    // f5 gave back three records and now needs six, so its chain cannot stay within its old place.
    record(f5, 6);
    free_chain(m, key_index_of_name("a+q")); // record 0 free again
    free_chain(m, key_index_of_name("a+y")); // record 2
    // The shipped store has 988 free records. f5 and f6 take eight, which leaves 980 plus those of
    // the two keys just freed, so 970 strokes fit while nearly filling the store.
    record(f7, 970);
    // Only f5 is bound to its macro. f6 and f7 keep their shipped bindings although they now own
    // macros.
    store.keys.function[f5] = PLAY_BACK;
    ASSERT_TRUE(macro_store_valid(m));
    file = write_configuration(store, SHIPPED);
    EXPECT_TRUE(places_records(file.text)) << "the scattered records are placed";
    expect_round_trip(store, SHIPPED, "a scattered store");
}

TEST(ConfigWriter, RandomChangesComeBack) {
    // The fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 random(29);
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto any_key = [&]() { return std::string(KEY_NAMES[pick(KEY_NAME_COUNT)].name); };
    auto any_command = [&]() {
        int code;
        do
            code = pick(FUNCTION_COUNT);
        // Draws again for the macro-handling commands. PLAY_BACK is left out as well, since the
        // Macro lines are what binds a key to its macro.
        while (code == RECORD_MACRO || code == SAVE_MACRO || code == LOAD_MACRO ||
               code == CLEAR_MACRO || code == PLAY_BACK);
        return std::string(command_keyword(code));
    };
    // Hides the library function macro_text() inside this test. It may return an empty string,
    // which gives Macro lines without strokes.
    auto macro_text = [&]() {
        std::string text;
        for (int n = pick(12); n > 0; --n) {
            if (pick(2) != 0) {
                text += " \"";
                // One to six characters, since the count runs down to and including 0.
                for (int c = pick(6); c >= 0; --c) {
                    int ch = 1 + pick(255);
                    // Either character would break the line or the literal, so both turn into q.
                    if (ch == '\n' || ch == '"')
                        ch = 'q';
                    text += static_cast<char>(ch);
                }
                text += '"';
            } else {
                std::string key = any_key();
                // Looking at the shipped binding is enough: any_command() never returns these four
                // commands, so no generated line can bind another key to them.
                int bound = SHIPPED.keys.function[key_index_of_name(key)];
                if (bound != RECORD_MACRO && bound != SAVE_MACRO && bound != LOAD_MACRO &&
                    bound != CLEAR_MACRO)
                    text += " " + key;
            }
        }
        return text;
    };
    int placed = 0; // rounds whose store needed @N: rebinding keys leaves holes
    for (int round = 0; round < 200; ++round) {
        std::string lines;
        for (int n = 1 + pick(30); n > 0; --n) {
            switch (pick(7)) {
            case 0:
                lines += any_key() + " " + any_command();
                break;
            case 1:
                lines += any_key() + " Macro" + macro_text();
                break;
            case 2:
                lines += (pick(2) ? "Macro " : "Macro+ ") + any_key() + macro_text();
                break;
            case 3:
                lines += any_key() + " " + (pick(2) ? any_key() : std::string(1, 'a' + pick(26))) +
                         " " + any_command();
                break;
            case 4:
                lines += std::string(pick(2) ? "co80_" : "mono_") +
                         color_entry_name(static_cast<ColorEntry>(pick(COLOR_COUNT))) + " " +
                         std::to_string(pick(128));
                break;
            case 5: {
                auto mode = static_cast<ModeKeyword>(pick(MODE_KEYWORD_COUNT - 2));
                std::span<const Keyword> words = mode_value_words(mode);
                // A mode with a word list gets one of its words, any other a number from 0 to
                // 1040.
                lines +=
                    std::string(mode_keyword_name(mode)) + " " +
                    (words.empty() ? std::to_string(pick(1041))
                                   : std::string(words[pick(static_cast<int>(words.size()))].name));
                break;
            }
            default:
                lines += pick(2) ? "CaseIgnore " : "CaseMatch ";
                for (int c = pick(40); c >= 0; --c)
                    lines += static_cast<char>(33 + pick(223));
            }
            lines += '\n';
        }
        // Never RecordMacro and its kin: a macro stroke of a key that a later line binds to
        // one of them cannot be said (the next test has it).
        ConfigBlocks target = made_by(lines);
        // The generated lines go into the message, so a failing round can be replayed by hand.
        expect_round_trip(target, SHIPPED, "round " + std::to_string(round) + ":\n" + lines);
        // Stops at the first failing round, so its message is not buried under later ones.
        if (testing::Test::HasFailure())
            break;
        placed += places_records(write_configuration(target, SHIPPED).text);
    }
    // Keeps the test honest: if hardly any round left holes in the store, the @N form would go
    // almost untested.
    EXPECT_GT(placed, 20);
}

TEST(ConfigWriter, WhatALineCannotSayIsNamedAndTheFileStillReads) {
    const struct {
        const char* lost;
        // The lambdas capture nothing, so they convert to plain function pointers. They set fields
        // directly and can therefore reach values that no configuration line produces.
        void (*change)(ConfigBlocks&);
    } cases[] = {
        {"the colour co80_Text", [](ConfigBlocks& b) { b.colors.sets[COLOR_SET][1] = 200; }},
        {"the colour mono_Ruler", [](ConfigBlocks& b) { b.colors.sets[MONO_SET][10] = 0x107; }},
        {"the mode RightMargin", [](ConfigBlocks& b) { b.modes.RightMargin = 1040; }},
        {"the mode InsertMode", [](ConfigBlocks& b) { b.modes.InsertMode = 2; }},
        {"the mode UndoDepth", [](ConfigBlocks& b) { b.modes.UndoDepth = 7; }},
        {"the binding of f5", [](ConfigBlocks& b) { b.keys.function[63] = 200; }},
        {"the binding of key index 0", [](ConfigBlocks& b) { b.keys.function[0] = 5; }},
        {"the macro of a+q", [](ConfigBlocks& b) { b.macros.stroke[0].keycode = '\n'; }},
        {"the macro of a+q", [](ConfigBlocks& b) { b.macros.stroke[0].keycode = 256 + 5; }},
        {"the macro of a+q",
         [](ConfigBlocks& b) {
             b.macros.stroke[0].keycode = 256 + 106; // a+f3, shipped on RecordMacro
         }},
        {"the two-key entry 1",
         [](ConfigBlocks& b) {
             b.two_keys.entry[1] = {441, 256 + 12, 5};
         }},
        {"the two-key entry 1",
         [](ConfigBlocks& b) {
             b.two_keys.entry[1] = {441, ' ', 5};
         }},
        {"the two-key entry 1",
         [](ConfigBlocks& b) {
             // A letter can be a second key, as in "c+k w Save"; PLAY_BACK is what cannot be said
             // here.
             b.two_keys.entry[1] = {441, 'z', PLAY_BACK};
         }},
        {"the CaseMatch table", [](ConfigBlocks& b) { b.sort_order.CaseMatch[40] = ' '; }},
        {"the CaseMatch table", [](ConfigBlocks& b) { b.sort_order.CaseMatch[5] = 9; }},
        {"the free records of the macro store",
         [](ConfigBlocks& b) { b.macros.stroke[500].keycode = 77; }},
    };
    for (const auto& c : cases) {
        ConfigBlocks target = SHIPPED;
        c.change(target);
        ConfigFile file = write_configuration(target, SHIPPED);
        // Searches instead of comparing, so other entries in the list do not matter.
        EXPECT_NE(joined(file.lost).find(c.lost), std::string::npos) << c.lost << " in:\n"
                                                                     << joined(file.lost);
        uint32_t reports = 0;
        read_over(SHIPPED, file.text, &reports);
        EXPECT_EQ(reports, 0u) << c.lost << ": a refused line is written as a comment";
    }
}

TEST(ConfigWriter, SettingLines) {
    ConfigBlocks b = SHIPPED;
    b.modes.LeftMargin = 9;
    b.modes.InsertMode = 7;
    // Margins are stored counting from 0 and written counting from 1, so 9 becomes 10. That is
    // also why a stored RightMargin of 1040 is lost above, while the text "RightMargin 1040" reads
    // fine.
    EXPECT_EQ(mode_line_text(b.modes, ModeKeyword::LeftMargin), "LeftMargin          10");
    // A value without a word is shown as its number.
    EXPECT_EQ(mode_line_text(b.modes, ModeKeyword::InsertMode), "InsertMode          7");
    EXPECT_EQ(mode_line_text(b.modes, ModeKeyword::DateStyle), "DateStyle           YYYY_MM_DD");
    EXPECT_EQ(color_line_text(b.colors, MONO_SET, 13), "mono_Overscan       7");
    EXPECT_EQ(key_line_text(key_index_of_name("c+esc"), CLEAR_MACRO),
              "c+esc           ClearAllMacros");
    EXPECT_EQ(key_line_text(169, 5), "") << "a key index without a name";
    EXPECT_EQ(key_line_text(63, 200), "");
    // A second key is a character code, or 256 plus a key index: 256 + 59 is index 59, f1.
    EXPECT_EQ(two_key_line_text({441, 256 + 59, QUIT}), "c+k             f1 Quit");
    EXPECT_EQ(two_key_line_text({441, 256 + 9, QUIT}), "") << "backspace reads as BackSpace";
    EXPECT_EQ(two_key_line_text({441, ';', QUIT}), "");
    EXPECT_EQ(two_key_line_text({12, 'x', QUIT}), "");
    std::memset(b.sort_order.CaseMatch, 0, 256);
    // Every character now sorts by its own code, so there is no special order to spell out.
    for (int c = 0; c < 256; ++c)
        b.sort_order.CaseMatch[c] = static_cast<uint8_t>(c);
    EXPECT_EQ(sort_line_text(b.sort_order, false), "CaseMatch !") << "one character at least";
    EXPECT_EQ(macro_text(SHIPPED.macros, key_index_of_name("grey+")), "c+grey+ up");
    EXPECT_EQ(macro_text(SHIPPED.macros, key_index_of_name("f5")), "");
    // Code page 437 bytes become UTF-8: 0x01 is the smiley U+263A, 0x7F the house U+2302, 0x82 an
    // e with acute accent, and 0xFF a no-break space.
    EXPECT_EQ(file_text("\x01\x7F\x82\xFF"), "\xE2\x98\xBA\xE2\x8C\x82\xC3\xA9\xC2\xA0");
}
