// Settings written as configuration-file lines.
#include "settings/config_writer.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "platform/cp437.hpp"
#include "settings/config_line.hpp"
#include "settings/config_text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {
// Turns a set of configuration blocks into file text and tests each setting line by parsing it as
// it is written. write_configuration drives one Writer through the sections; line() feeds each
// line to a simulated reader that starts from the fresh blocks, and keeps it only if no problem
// was reported. That reader's state carries over between lines, so the order of sections counts:
// macros must follow the key bindings, which release them. Lines are built in code page bytes and
// become UTF-8 in file_text. At the end finish reads the complete text again and lists what still
// differs from the target.
constexpr std::size_t KEY_WIDTH = 16;        // a key name and the blanks after it
constexpr std::size_t KEYWORD_WIDTH = 20;    // a mode or colour keyword and the blanks after it
constexpr std::size_t MACRO_LINE_ROOM = 400; // bytes of macro text a line holds, at most
constexpr int SORT_STRING_START = 33;        // the first byte a sort-order string sets
constexpr std::string_view MACRO_WORD = "Macro ";

// Text that already fills the width still gets one blank, because the reader would otherwise join
// it to the next word: with width 16, a name of 5 characters gets 11 blanks and one of 16 gets 1.
std::string padded(std::string_view text, std::size_t width) {
    std::string line(text);
    line.append(line.size() < width ? width - line.size() : 1, ' ');
    return line;
}

// Adds a word, with a blank before it unless the line ends in one.
void append_word(std::string& line, std::string_view word) {
    if (!line.empty() && line.back() != ' ')
        line += ' ';
    line += word;
}

// The order a file gives the modes in: a left or paragraph margin is checked against the
// right margin as it stands, so the right margin comes first.
constexpr ModeKeyword MODE_ORDER[] = {
    ModeKeyword::InsertMode,
    ModeKeyword::IndentMode,
    ModeKeyword::SmartTabMode,
    ModeKeyword::InflateTabs,
    ModeKeyword::TrimTrailingBlanks,
    ModeKeyword::DisplayEndOfLine,
    ModeKeyword::Backups,
    ModeKeyword::Ruler,
    ModeKeyword::JustifyRightMargin,
    ModeKeyword::PTabSize,
    ModeKeyword::LTabSize,
    ModeKeyword::RightMargin,
    ModeKeyword::LeftMargin,
    ModeKeyword::ParagraphMargin,
    ModeKeyword::ControlZ,
    ModeKeyword::EndOfLineStyle,
    ModeKeyword::WordWrapMode,
    ModeKeyword::CursorStyle,
    ModeKeyword::DateStyle,
    ModeKeyword::TimeStyle,
    ModeKeyword::InitialCaseMode,
};

// Margins are stored counted from 0 and written counted from 1, so mode_line_text needs to tell
// them apart; modes() uses the same test to leave them to margins().
bool is_margin(ModeKeyword keyword) {
    return keyword == ModeKeyword::LeftMargin || keyword == ModeKeyword::ParagraphMargin ||
           keyword == ModeKeyword::RightMargin;
}

// What a sort-order table holds before its string is applied.
uint8_t sort_base(bool ignore_case, int c) {
    // In the CaseIgnore table 'A' (65) starts as 97, the weight of 'a'; in the CaseMatch table it
    // starts as 65. sort_line_text compares against this to find where the string may stop.
    return static_cast<uint8_t>(ignore_case && c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// The key groups of the bindings, by the prefix of the key's name.
constexpr const char* KEY_GROUPS[] = {"Plain keys", "Shift",         "Ctrl",
                                      "Alt",        "Shift and Alt", "Shift and Ctrl"};
int key_group(std::string_view name) {
    // The two-part prefixes are tested before "s+", which would match them too and put a Shift and
    // Alt key under Shift. The numbers returned are indexes into KEY_GROUPS.
    if (name.starts_with("s+a+"))
        return 4;
    if (name.starts_with("s+c+"))
        return 5;
    if (name.starts_with("s+"))
        return 1;
    if (name.starts_with("c+"))
        return 2;
    if (name.starts_with("a+"))
        return 3;
    return 0;
}

// A stroke a line can hold: a character other than NUL and line feed, or a key with a name.
bool writable_stroke(int keycode) {
    // NUL and line feed would end the line in the middle of a literal. Codes 257 to 511 stand for
    // key indexes 1 to 255; 256 itself belongs to neither range and is refused.
    if (keycode >= 0 && keycode < 256)
        return keycode != '\0' && keycode != '\n';
    return keycode > 256 && keycode < 512 && key_name_of_index(keycode - 256) != nullptr;
}

// The records of a key's chain, in order; empty when it has none or it is damaged.
std::vector<int> chain_records(const MacroBuffer& macros, int key_index) {
    std::vector<int> records;
    int record = macros.first_stroke[key_index];
    // A chain that loops never reaches END_OF_CHAIN, so the walk gives up after MACRO_STROKES
    // records. A chain that long is still accepted if its last record ends it. On a loop or a link
    // that is no record, the part already collected is dropped and the result is empty.
    while (is_record(record) && records.size() < MACRO_STROKES) {
        records.push_back(record);
        int next = macros.stroke[record].next;
        if (next == END_OF_CHAIN)
            return records;
        record = next;
    }
    return {};
}

// Macro text built a piece at a time: characters gather in one literal.
class MacroText {
public:
    explicit MacroText(std::string start) : m_line(std::move(start)) {}

    void character(int c) {
        // Only the first character of a run opens a literal, so 'a', 'b', a key and 'c' become
        // "ab", the key's name and "c".
        if (!m_in_literal) {
            append_word(m_line, "\"");
            m_in_literal = true;
        }
        // A quote inside a literal is doubled so that the reader does not take it for the end; a
        // macro of a single quote character therefore comes out as four quotes in a row.
        if (c == '"')
            m_line += '"';
        m_line += static_cast<char>(c);
    }
    void word(std::string_view text) {
        // The literal is closed before append_word looks at the last character. Otherwise a
        // literal ending in a blank would pass for a separator, and the word would land inside the
        // quotes.
        close();
        append_word(m_line, text);
    }
    // Closes an open literal, so this is not a plain getter: a character added afterwards starts a
    // new literal.
    const std::string& line() {
        close();
        return m_line;
    }
    // While a literal is open, its closing quote is not counted yet.
    std::size_t size() const { return m_line.size(); }

private:
    void close() {
        if (m_in_literal)
            m_line += '"';
        m_in_literal = false;
    }
    std::string m_line;
    bool m_in_literal = false;
};

void add_stroke_text(MacroText& text, int keycode) {
    // The caller must have passed the code through writable_stroke, since a key without a name
    // would hand a null pointer to word().
    if (keycode >= 0 && keycode < 256)
        text.character(keycode);
    else
        text.word(key_name_of_index(keycode - 256));
}

constexpr char HEADER[] =
    "; kwe.cfg: kwe's settings, written as a configuration file.\n"
    ";\n"
    "; kwe reads such a file at start-up from $XDG_CONFIG_HOME/kwe/kwe.cfg (else\n"
    "; ~/.config/kwe/kwe.cfg), over the settings its executable holds; kwecfg reads one into\n"
    "; a kwe executable with menu choice 6, \"Read in a configuration file\", and writes one\n"
    "; with every setting of an executable with --export=FILE. Keep the lines you want to\n"
    "; change and leave out the rest: a setting the file leaves out keeps the value the\n"
    "; executable holds.\n"
    ";\n"
    "; Each line is a keyword followed by its values. Blanks separate them; a tab does not (it\n"
    "; becomes part of the word). Letter case does not matter in keywords and words. A line\n"
    "; whose first word starts with ';' is a comment, as is any text after a ';' that stands\n"
    "; where a word is expected. A bad line is shown with a message and skipped; the rest of\n"
    "; the file is still read.\n"
    ";\n"
    "; The file is UTF-8. kwe edits in code page 437: a character of that code page stands for\n"
    "; its code there, and the pictures the PC shows for the codes below 32 stand for those\n"
    "; codes (\xE2\x98\xBA for 1).\n";

constexpr char MODES_COMMENT[] =
    "\n; ---- Default modes ---------------------------------------------------------------\n"
    "; Off or On, a number, or one of the words listed. Margins are columns counted from 1;\n"
    "; a left or paragraph margin must lie left of the right margin already set.\n\n";

constexpr char SORT_COMMENT[] =
    "\n; ---- Sort order ------------------------------------------------------------------\n"
    "; The weights SortBoxBlock sorts by: the string gives the weights of the characters\n"
    "; 33 to 255 in turn (one word, so no blank in it). Each table starts from every\n"
    "; character weighing itself (CaseIgnore: capitals weigh as small letters) before the\n"
    "; string is applied.\n\n";

constexpr char COLORS_COMMENT[] =
    "\n; ---- Colours ---------------------------------------------------------------------\n"
    "; co80_ names set the colours used on a colour display, mono_ names those used on a\n"
    "; monochrome one. A value is a text attribute, 0 to 127: foreground + 16 * background\n"
    "; (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey; a\n"
    "; foreground of 8 to 15 is the bright version). Overscan is the border colour, 0 to 15.\n\n";

constexpr char KEYS_COMMENT[] =
    "\n; ---- Key bindings ----------------------------------------------------------------\n"
    "; KEY COMMAND. Key names: s+ Shift, c+ Ctrl, a+ Alt; grey keys are those of the\n"
    "; separate cursor block and the keypad operators. Null leaves a key without a command.\n"
    "; A line that binds a key releases the key's macro: the macros come after the keys.\n";

constexpr char NULL_KEYS_COMMENT[] = "\n; Keys without a command\n";

constexpr char MACROS_COMMENT[] =
    "\n; ---- Keystroke macros ------------------------------------------------------------\n"
    "; KEY Macro, then what the key plays: characters in double quotes (write \"\" for a\n"
    "; quote inside them) and key names, in any mix; the key is bound to PlayBack.\n"
    "; Macro KEY, then the same: the key gets the macro and keeps its binding (kwe plays\n"
    "; the macro of a key that has no command). Macro+ KEY adds to the key's macro, for one\n"
    "; longer than a line. @N before a stroke puts it in record N of the macro store.\n";

constexpr char TWO_KEYS_COMMENT[] =
    "\n; ---- Two-key sequences -----------------------------------------------------------\n"
    "; KEY SECOND COMMAND: the command runs when SECOND follows KEY. SECOND is a single\n"
    "; character or a key name (not tab or backspace, which read as the commands Tab and\n"
    "; BackSpace). KEY must itself be bound to TwoCharKey for the sequence to be reached.\n";

// Writes lines while a reader reads them over the fresh blocks, so that each line is known
// to be taken and the macro store's next-fit rule can be followed.
class Writer {
public:
    Writer(const ConfigBlocks& target, const ConfigBlocks& fresh) : m_target(target) {
        // The blocks must be in place before start_config_pass, which counts the free stroke
        // records in them.
        m_sim.blocks = fresh;
        start_config_pass(m_sim);
        // With a limit of 0, report() increments its counter and returns at once; line() and
        // margins() detect a refused line by that counter alone.
        m_sim.report_limit = 0; // problems are counted, never formatted
    }

    // Comments bypass both file_text and the simulated reader, so they must already be UTF-8, and
    // each of their lines must be blank or start with ';'.
    void text(const char* comment) { m_text += comment; }

    // A line that the reader takes, or a comment saying it was left out.
    void line(const std::string& line) {
        if (line.empty())
            return;
        // The line feed added below counts as well: 1498 bytes plus the feed make 1499, the most
        // read_text_line takes at once. One byte more and the file would be read back as two
        // lines. The count is in code page bytes, which is also how the reader counts after
        // decoding UTF-8.
        bool fits = line.find('\0') == std::string::npos && line.find('\n') == std::string::npos &&
                    line.size() + 1 < LINE_ROOM;
        // A line can change the blocks before it reports a problem, for example a macro whose
        // first strokes fit and whose later ones are refused. The copy lets such a line be undone
        // as a whole, together with the free record count that belongs to it.
        ConfigBlocks before = m_sim.blocks;
        int free_before = m_sim.strokes_free;
        uint32_t reports = m_sim.reports;
        if (fits) {
            std::string read = line + '\n';
            parse_configuration_line(m_sim, read.c_str());
            ++m_sim.config_line;
        }
        // The counter runs on through the whole text, so only its change during this line says
        // whether the line was taken.
        if (!fits || m_sim.reports != reports) {
            m_sim.blocks = before;
            m_sim.strokes_free = free_before;
            m_text += "; not read back: ";
            // A refused line stays visible as a comment. NUL and line feed become blanks so that
            // the rest of it cannot slip out of the comment and be read as a setting.
            std::string shown = line;
            std::replace(shown.begin(), shown.end(), '\0', ' ');
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            m_text += file_text(shown);
            m_text += '\n';
            return;
        }
        // The simulated reader was given the code page bytes, while the file receives their UTF-8
        // form; the line feed is added separately because file_text would turn it into a picture
        // character.
        m_text += file_text(line);
        m_text += '\n';
    }

    void modes() {
        text(MODES_COMMENT);
        for (ModeKeyword keyword : MODE_ORDER) {
            // All three margins are written at the place of RightMargin in MODE_ORDER; the other
            // two are passed over when their own turn comes.
            if (keyword == ModeKeyword::RightMargin)
                margins();
            else if (!is_margin(keyword))
                line(mode_line_text(m_target.modes, keyword));
        }
    }

    // Each margin is checked against another as it stands when its line is read: the
    // margins come in the first order that the reader takes over the blocks so far (the
    // right margin first, where it may).
    void margins() {
        using K = ModeKeyword;
        static constexpr K ORDERS[][3] = {
            {K::RightMargin, K::LeftMargin, K::ParagraphMargin},
            {K::LeftMargin, K::ParagraphMargin, K::RightMargin},
            {K::LeftMargin, K::RightMargin, K::ParagraphMargin},
            {K::ParagraphMargin, K::RightMargin, K::LeftMargin},
            {K::ParagraphMargin, K::LeftMargin, K::RightMargin},
            {K::RightMargin, K::ParagraphMargin, K::LeftMargin},
        };
        // If no order gives all three values, the first one is used anyway: line() then turns the
        // refused lines into comments, and finish lists the margins that came out different.
        const K* chosen = ORDERS[0];
        for (const K* order : ORDERS) {
            // Each order is tried on a copy, so a failed attempt leaves nothing behind in the
            // simulated reader. Suppose the right margin stands at column 60 and the target wants
            // left 70 and right 80: left first is refused, as 70 is not left of 60, while right
            // first makes room for it.
            ConfigReader trial = m_sim;
            for (int i = 0; i < 3; ++i) {
                std::string read = mode_line_text(m_target.modes, order[i]) + '\n';
                parse_configuration_line(trial, read.c_str());
            }
            const ModeSettings& got = trial.blocks.modes;
            const ModeSettings& want = m_target.modes;
            // The absence of a report is not enough; the values must also have arrived, in case a
            // line was taken but stored something else.
            if (trial.reports == m_sim.reports && got.LeftMargin == want.LeftMargin &&
                got.ParagraphMargin == want.ParagraphMargin &&
                got.RightMargin == want.RightMargin) {
                chosen = order;
                break;
            }
        }
        for (int i = 0; i < 3; ++i)
            line(mode_line_text(m_target.modes, chosen[i]));
    }

    void sort_order() {
        text(SORT_COMMENT);
        line(sort_line_text(m_target.sort_order, true));
        line(sort_line_text(m_target.sort_order, false));
    }

    void colors() {
        text(COLORS_COMMENT);
        for (int set : {COLOR_SET, MONO_SET})
            for (int entry = 0; entry < COLOR_COUNT; ++entry)
                line(color_line_text(m_target.colors, set, entry));
    }

    // Every key with a name, so that reading the file over another executable leaves no
    // binding of its own and no macro standing.
    void keys() {
        text(KEYS_COMMENT);
        // Bound keys come first, group by group, and unbound ones follow in a list of their own.
        // Together the two passes visit each entry of KEY_NAMES once.
        for (int group = 0; group < static_cast<int>(std::size(KEY_GROUPS)); ++group) {
            m_text += "\n; ";
            m_text += KEY_GROUPS[group];
            m_text += '\n';
            for (const Keyword& key : KEY_NAMES)
                if (key_group(key.name) == group && m_target.keys.function[key.value] != 0)
                    binding(key.value);
        }
        text(NULL_KEYS_COMMENT);
        for (const Keyword& key : KEY_NAMES)
            if (m_target.keys.function[key.value] == 0)
                binding(key.value);
    }

    // In the order of their first records, each stroke where the reader's next-fit rule
    // would put it or, where that is not its record, after an @N that puts it there.
    void macros() {
        text(MACROS_COMMENT);
        m_text += '\n';
        std::vector<int> keys;
        for (int key = 0; key < MACRO_KEYS; ++key)
            if (m_target.macros.first_stroke[key] != NO_MACRO)
                keys.push_back(key);
        // A new macro starts in the lowest free record, so writing the macros by first record lets
        // many strokes fall into place unaided. With macros starting at records 0 and 5, writing
        // the second one first would send it to record 0 unless an @5 were added.
        std::stable_sort(keys.begin(), keys.end(), [this](int a, int b) {
            return m_target.macros.first_stroke[a] < m_target.macros.first_stroke[b];
        });
        for (int key : keys)
            macro(key);
        // A key bound to PlayBack that has no macro: a macro line binds it, an empty
        // Macro line then takes the macro away again.
        for (const Keyword& key : KEY_NAMES) {
            if (m_target.keys.function[key.value] != PLAY_BACK ||
                m_target.macros.first_stroke[key.value] != NO_MACRO)
                continue;
            m_text += "; ";
            m_text += key.name;
            m_text += " is bound to PlayBack and has no macro\n";
            // The blank is a throwaway stroke that gives the key a macro and so a PlayBack
            // binding; the next line releases the macro and leaves the binding. It needs one free
            // record: in a full store the line is refused and ends up as a comment.
            line(padded(key.name, KEY_WIDTH) + "Macro \" \"");
            line("Macro " + std::string(key.name));
        }
    }

    void two_keys() {
        text(TWO_KEYS_COMMENT);
        m_text += '\n';
        for (int i = 0; i < TWO_KEY_ENTRIES; ++i) {
            const TwoKeyEntry& entry = m_target.two_keys.entry[i];
            // A first key of 0 marks an unused entry, which gets no line.
            if (entry.first_key == 0)
                continue;
            std::string text = two_key_line_text(entry);
            // line() ignores an empty string, so an entry that has no line form leaves just this
            // comment.
            if (text.empty())
                m_text += "; cannot be written: the two-key entry " + std::to_string(i) + '\n';
            line(text);
        }
    }

    // What reading the text over the fresh blocks does not give back.
    ConfigFile finish(const ConfigBlocks& fresh) {
        // A new reader goes through the finished text, so this also covers what line() did not
        // see: the UTF-8 encoding, the comments and the division into lines. The fresh blocks must
        // be the ones the Writer was constructed with, or the differences would describe another
        // starting point.
        ConfigReader check;
        check.blocks = fresh;
        start_config_pass(check);
        check.report_limit = 0;
        read_configuration_text(check, m_text);
        return {m_text, block_differences(check.blocks, m_target)};
    }

private:
    void binding(int key_index) {
        int function = m_target.keys.function[key_index];
        std::string text = key_line_text(key_index, function);
        // A binding that cannot be expressed is noted in the text and then passed over, since
        // line() returns at once on the empty string.
        if (text.empty())
            m_text += "; cannot be written: " + std::string(key_name_of_index(key_index)) +
                      " bound to the code " + std::to_string(function) + '\n';
        line(text);
    }

    void macro(int key) {
        const char* name = key_name_of_index(key);
        std::vector<int> records = chain_records(m_target.macros, key);
        if (name == nullptr || records.empty())
            return;
        // The two line forms differ in their effect on the key: "KEY Macro" binds it to PlayBack,
        // "Macro KEY" leaves its binding alone. "Macro " takes 6 of the 16 columns, so the name is
        // padded to 10 and the text starts in a fixed column.
        bool binds = m_target.keys.function[key] == PLAY_BACK;
        MacroText text(binds ? padded(name, KEY_WIDTH) + "Macro"
                             : "Macro " + padded(name, KEY_WIDTH - MACRO_WORD.size()));
        // Works on a copy of the store as the reader has it after the lines so far, so an earlier
        // macro that was refused is not counted as occupying records. The copy is then updated
        // stroke by stroke, ahead of the reader, which sees the line only when it is complete.
        MacroBuffer predicted = m_sim.blocks.macros;
        int last = -1;
        for (int record : records) {
            int keycode = m_target.macros.stroke[record].keycode;
            if (!writable_stroke(keycode))
                continue;
            // The bindings are looked up in the simulated reader and not in the target, because
            // the reader decides by the bindings it holds at that moment. Code 300, for example,
            // is checked at key index 44. Writing such a stroke would put the prediction one
            // record ahead of the reader.
            int bound = keycode > 256 ? m_sim.blocks.keys.function[keycode - 256] : 0;
            if (bound == RECORD_MACRO || bound == SAVE_MACRO || bound == LOAD_MACRO ||
                bound == CLEAR_MACRO)
                continue; // the reader skips such a stroke
            // The length is checked before a stroke is added, so a line may pass 400 by one stroke
            // and its @N, still far from LINE_ROOM. The continuation uses Macro+, as a second
            // Macro line would replace the strokes already given; last is kept because the chain
            // goes on.
            if (text.size() > MACRO_LINE_ROOM) {
                line(text.line());
                text = MacroText("Macro+ " + std::string(name));
            }
            // Only a stroke that would land elsewhere gets a place. If the last stroke is in
            // record 4 and the target wants 7, @7 is written when the next fit is 5, but not when
            // 5 and 6 are taken and the next fit is 7 itself.
            int next_fit = find_free_record(predicted, last);
            if (next_fit != record) {
                char place[8];
                std::snprintf(place, sizeof place, "@%d", record);
                text.word(place);
            }
            add_stroke_text(text, keycode);
            // Links the record as the reader will: the first one from the key, later ones from
            // their predecessor. Storing the keycode marks the record as taken, so the next search
            // passes it by.
            if (last < 0)
                predicted.first_stroke[key] = static_cast<int16_t>(record);
            else
                predicted.stroke[last].next = static_cast<int16_t>(record);
            predicted.stroke[record] = {static_cast<int16_t>(keycode), END_OF_CHAIN};
            last = record;
        }
        // If all strokes were skipped, the line carries no macro text and the reader leaves the
        // key without a macro; finish then lists it as a difference.
        line(text.line());
    }

    // Held by reference, so the target blocks must outlive the Writer.
    const ConfigBlocks& m_target;
    ConfigReader m_sim;
    std::string m_text;
};

struct FieldName {
    std::size_t offset;
    const char* name;
};
#define FIELD(name)                                                                                \
    FieldName {                                                                                    \
        offsetof(ModeSettings, name), #name                                                        \
    }
// block_differences compares only the fields listed here, each as one int16_t. A field added to
// ModeSettings must be added to this table too, or a difference in it goes unreported.
constexpr FieldName MODE_FIELDS[] = {
    FIELD(reserved_8),
    FIELD(SyncMode),
    FIELD(SyncGuard),
    FIELD(RecordingMode),
    FIELD(InsertMode),
    FIELD(IndentMode),
    FIELD(PTabSize),
    FIELD(LTabSize),
    FIELD(SmartTabMode),
    FIELD(InflateTabs),
    FIELD(InitialCaseMode),
    FIELD(EnhancedKeyboard),
    FIELD(CursorStyle),
    FIELD(EndOfFileText),
    FIELD(ControlZ),
    FIELD(EndOfLineStyle),
    FIELD(TrimTrailingBlanks),
    FIELD(DisplayEndOfLine),
    FIELD(WordWrapMode),
    FIELD(LeftMargin),
    FIELD(ParagraphMargin),
    FIELD(RightMargin),
    FIELD(JustifyRightMargin),
    FIELD(reserved_54),
    FIELD(UndoDepth),
    FIELD(Backups),
    FIELD(Ruler),
    FIELD(DateStyle),
    FIELD(TimeStyle),
};
#undef FIELD

// Arrays arrive by reference, so sizeof covers the whole array and not a pointer.
template <typename Block> bool same(const Block& a, const Block& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string key_description(int key_index) {
    const char* name = key_name_of_index(key_index);
    return name != nullptr ? std::string(name) : "key index " + std::to_string(key_index);
}

// The strokes of a chain with its records, for telling two chains apart.
std::vector<int> chain_content(const MacroBuffer& macros, int key_index) {
    // Record numbers and keycodes alternate, so two macros that play the same keys from different
    // records count as different. A damaged chain gives an empty list.
    std::vector<int> content;
    for (int record : chain_records(macros, key_index)) {
        content.push_back(record);
        content.push_back(macros.stroke[record].keycode);
    }
    return content;
}
} // namespace

std::string mode_line_text(const ModeSettings& modes, ModeKeyword keyword) {
    int value = modes.*mode_field(keyword);
    const char* word = mode_word_of_value(keyword, value);
    std::string line = padded(mode_keyword_name(keyword), KEYWORD_WIDTH);
    // A word is used only for a keyword that has a word list; other values are written as numbers.
    // A right margin stored as 69 is written as 70.
    if (word != nullptr && !mode_value_words(keyword).empty())
        line += word;
    else
        line += std::to_string(is_margin(keyword) ? value + 1 : value);
    return line;
}

std::string sort_line_text(const SortOrderTables& sort, bool ignore_case) {
    const uint8_t* table = ignore_case ? sort.CaseIgnore : sort.CaseMatch;
    int last = SORT_STRING_START; // one character at least: an empty string sets nothing
    // Finds the last character whose weight differs from its starting value, since the string can
    // stop there. If only character 35 differs, last is 35 and three bytes are written, for 33, 34
    // and 35. Weights below 33 have no place in the string; a difference there shows up only in
    // finish.
    for (int c = SORT_STRING_START; c < 256; ++c)
        if (table[c] != sort_base(ignore_case, c))
            last = c;
    std::string line = ignore_case ? "CaseIgnore " : "CaseMatch ";
    line.append(reinterpret_cast<const char*>(table) + SORT_STRING_START,
                static_cast<std::size_t>(last - SORT_STRING_START + 1));
    return line;
}

std::string color_line_text(const ColorTable& colors, int set, int entry) {
    std::string keyword = set == COLOR_SET ? "co80_" : "mono_";
    keyword += color_entry_name(static_cast<ColorEntry>(entry));
    return padded(keyword, KEYWORD_WIDTH) + std::to_string(colors.sets[set][entry]);
}

std::string key_line_text(int key_index, int function) {
    const char* name = key_name_of_index(key_index);
    const char* command = command_keyword(function);
    // An empty result means that no line can express the binding; binding() turns it into a
    // comment.
    if (name == nullptr || command == nullptr)
        return {};
    return padded(name, KEY_WIDTH) + command;
}

std::string two_key_line_text(const TwoKeyEntry& entry) {
    const char* first = entry.first_key > 256 ? key_name_of_index(entry.first_key - 256) : nullptr;
    // PlayBack is treated like a code without a keyword, so such an entry is reported as one that
    // cannot be written.
    const char* command = entry.function != PLAY_BACK ? command_keyword(entry.function) : nullptr;
    if (first == nullptr || command == nullptr)
        return {};
    std::string second;
    if (entry.second_key > 0 && entry.second_key < 256) {
        char c = static_cast<char>(entry.second_key);
        // None of these can stand as a word: the reader skips a blank between tokens, takes a
        // leading ';' for a comment and ends the line at a line feed.
        if (c == ' ' || c == ';' || c == '\n')
            return {};
        second = std::string(1, c);
    } else {
        // Second keys of 0 or less, and 256, get no name here and so make the entry unwritable.
        const char* name =
            entry.second_key > 256 ? key_name_of_index(entry.second_key - 256) : nullptr;
        // A name that is also a command's would be read as the command.
        if (name == nullptr || function_code_of_name(name) >= 0)
            return {};
        second = name;
    }
    return padded(first, KEY_WIDTH) + second + " " + command;
}

std::string macro_text(const MacroBuffer& macros, int key_index) {
    MacroText text{std::string()};
    // Gives the strokes alone, without key name, @N places or line splitting, so it does not
    // preserve the records used. Strokes that cannot be written are left out, and a damaged chain
    // gives an empty string.
    for (int record : chain_records(macros, key_index)) {
        int keycode = macros.stroke[record].keycode;
        if (writable_stroke(keycode))
            add_stroke_text(text, keycode);
    }
    return text.line();
}

std::string file_text(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (char c : line) {
        // Plain char may be signed; without the cast, bytes from 128 up would be negative and
        // would not index the code page correctly.
        auto byte = static_cast<uint8_t>(c);
        // Printable ASCII is the same in UTF-8. All other bytes, control codes included, go
        // through the code page table: byte 1 becomes a three-byte picture character. Hence a
        // whole file with its line feeds must not be passed in, only single lines.
        if (byte >= ' ' && byte < 0x7F) {
            text += c;
            continue;
        }
        // 255 shows as a blank, which would read as 32: the no-break space stands for it.
        char32_t glyph = byte == 0xFF ? char32_t{0xA0} : cp437_to_unicode(byte);
        char utf8[4];
        text.append(utf8, encode_utf8(glyph, utf8));
    }
    return text;
}

ConfigFile write_configuration(const ConfigBlocks& blocks, const ConfigBlocks& fresh) {
    Writer writer(blocks, fresh);
    writer.text(HEADER);
    writer.modes();
    writer.sort_order();
    writer.colors();
    writer.keys();
    writer.macros();
    writer.two_keys();
    return writer.finish(fresh);
}

bool read_configuration_text(ConfigReader& reader, std::string_view text) {
    // fmemopen may refuse a size of 0, and an empty text sets nothing anyway.
    if (text.empty())
        return true;
    // The stream reads the caller's bytes in place, and mode "rb" never writes to them, which is
    // why the const may be cast away. The size is passed explicitly, so the view needs no NUL at
    // its end.
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (file == nullptr)
        return false;
    ConfigTextShape shape = scan_config_text(file);
    // The scan leaves the stream at its end. rewind also clears the stream's error flag, so a
    // failure during the scan is remembered only in shape.read_error.
    std::rewind(file);
    // Text that is not valid UTF-8 is not refused; its bytes are taken as code page 437.
    bool read = !shape.read_error && read_configuration_lines(reader, file, shape.utf8);
    std::fclose(file);
    return read;
}

std::vector<std::string> block_differences(const ConfigBlocks& a, const ConfigBlocks& b) {
    std::vector<std::string> found;
    const auto* modes_a = reinterpret_cast<const uint8_t*>(&a.modes);
    const auto* modes_b = reinterpret_cast<const uint8_t*>(&b.modes);
    // The comparison starts at the first byte of the block, so it relies on marker being the first
    // member of ModeSettings.
    if (std::memcmp(modes_a, modes_b, sizeof a.modes.marker) != 0)
        found.push_back("the marker of ModeSettings");
    for (const FieldName& field : MODE_FIELDS)
        if (std::memcmp(modes_a + field.offset, modes_b + field.offset, sizeof(int16_t)) != 0)
            found.push_back(std::string("the mode ") + field.name);
    if (!same(a.sort_order.CaseIgnore, b.sort_order.CaseIgnore))
        found.push_back("the CaseIgnore table");
    if (!same(a.sort_order.CaseMatch, b.sort_order.CaseMatch))
        found.push_back("the CaseMatch table");
    if (!same(a.colors.marker, b.colors.marker))
        found.push_back("the marker of ColorTable");
    for (int set : {COLOR_SET, MONO_SET})
        for (int entry = 0; entry < COLOR_COUNT; ++entry)
            if (a.colors.sets[set][entry] != b.colors.sets[set][entry])
                found.push_back(std::string("the colour ") +
                                (set == COLOR_SET ? "co80_" : "mono_") +
                                color_entry_name(static_cast<ColorEntry>(entry)));
    if (!same(a.keys.marker, b.keys.marker))
        found.push_back("the marker of KeyTable");
    for (int key = 0; key < KEY_TABLE_ENTRIES; ++key)
        if (a.keys.function[key] != b.keys.function[key])
            found.push_back("the binding of " + key_description(key));
    if (!same(a.two_keys.marker, b.two_keys.marker))
        found.push_back("the marker of TwoKeyTable");
    for (int i = 0; i < TWO_KEY_ENTRIES; ++i)
        if (!same(a.two_keys.entry[i], b.two_keys.entry[i]))
            found.push_back("the two-key entry " + std::to_string(i));
    if (!same(a.macros.marker, b.macros.marker))
        found.push_back("the marker of MacroBuffer");
    bool chains_differ = false;
    for (int key = 0; key < MACRO_KEYS; ++key) {
        // first_stroke is compared as well because the content of a damaged chain is empty, just
        // like that of a key without a macro.
        if (a.macros.first_stroke[key] != b.macros.first_stroke[key] ||
            chain_content(a.macros, key) != chain_content(b.macros, key)) {
            found.push_back("the macro of " + key_description(key));
            chains_differ = true;
        }
    }
    // A differing macro normally makes the stroke arrays differ too, so this is checked only when
    // all chains agree; what is left then lies in records outside them.
    if (!chains_differ && !same(a.macros.stroke, b.macros.stroke))
        found.push_back("the free records of the macro store");
    return found;
}
