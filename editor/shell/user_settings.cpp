// The user's settings file, read at start-up, and where each setting came from.
#include "editor/shell/user_settings.hpp"

#include "common/names.hpp"
#include "common/printable.hpp"
#include "common/shipped_configuration.hpp"
#include "editor/state/configuration.hpp"
#include "platform/cp437.hpp"
#include "platform/file_attributes.hpp"
#include "platform/file_reader.hpp"
#include "settings/config_text.hpp"
#include "settings/config_writer.hpp"

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {
// Passed to the reader as its report limit. The reader still counts what it does not print, so 23
// bad lines end with "3 more problems".
constexpr uint32_t SHOWN_PROBLEMS = 20;
// This limit and LARGEST_FILE are compared with >, so a line of exactly 1 MiB and a file of
// exactly 4 MiB are accepted. The refusal texts in check_file spell both sizes out and must change
// with them.
constexpr uint64_t LONGEST_LINE = uint64_t{1} << 20;
constexpr int64_t LARGEST_FILE = int64_t{4} << 20;
constexpr std::size_t SHOWN_TEXT = 200; // bytes of a line or a token a message shows

// Which line of the user's file last set each setting; 0 for none.
enum class FileState { NOT_ASKED, NO_PLACE, MISSING, REFUSED, READ };

// The arrays take the same indexes as the configuration tables, so show_settings can look up a
// setting's line with the index it is comparing. Two-key entries are found by their pair of keys
// instead, wherever they stand in the table.
struct Origins {
    std::string path;
    FileState state = FileState::NOT_ASKED;
    std::FILE* messages = stderr;
    uint32_t keys[KEY_TABLE_ENTRIES] = {};
    uint32_t macros[MACRO_KEYS] = {};
    uint32_t colors[2][COLOR_COUNT] = {};
    uint32_t modes[MODE_KEYWORD_COUNT] = {};
    uint32_t sort_order[2] = {};
    std::map<std::pair<int, int>, uint32_t> two_keys;
};
// Shared by the reader's callbacks, which write it while the file is read, and by show_settings,
// which reads it later.
Origins origins;

void note(ConfigReader& reader, const Setting& setting) {
    uint32_t line = reader.config_line;
    switch (setting.kind) {
    case SettingKind::KEY:
        origins.keys[setting.first] = line;
        break;
    case SettingKind::MACRO:
        origins.macros[setting.first] = line;
        break;
    case SettingKind::TWO_KEY:
        origins.two_keys[{setting.first, setting.second}] = line;
        break;
    case SettingKind::COLOR:
        origins.colors[setting.first][setting.second] = line;
        break;
    case SettingKind::MODE:
        origins.modes[setting.first] = line;
        break;
    case SettingKind::SORT_ORDER:
        // Index 0 is CaseIgnore and 1 is CaseMatch; show_settings picks the slot the same way.
        origins.sort_order[setting.first] = line;
        break;
    }
}

// Text of the file (code page 437) shown on a terminal: UTF-8 glyphs, control bytes as \xHH,
// cut after SHOWN_TEXT bytes.
std::string shown(std::string_view text) {
    // Tested before the text is shortened, since afterwards the size can no longer tell.
    bool cut = text.size() > SHOWN_TEXT;
    text = text.substr(0, SHOWN_TEXT);
    std::string out;
    // In code page 437 each byte is one character, so the cut never splits one. The result can be
    // longer than SHOWN_TEXT, because a byte from 0x80 up becomes several bytes of UTF-8.
    for (char c : text) {
        auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += printable(std::string_view(&c, 1));
            continue;
        }
        char utf8[4];
        out.append(utf8, encode_utf8(cp437_to_unicode(byte), utf8));
    }
    return cut ? out + "..." : out;
}

// Prints two lines for one problem, the offending line after ==> and then the reason, both with
// the file name and line number in front.
void print_problem(ConfigReader& reader, std::string_view message) {
    std::string_view line = reader.line;
    // The last line of a file may have no newline, so it is removed only when present.
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    std::string name = printable(origins.path);
    std::fprintf(origins.messages, "kwe: %s:%u: ==> %s\n", name.c_str(), reader.config_line,
                 shown(line).c_str());
    std::fprintf(origins.messages, "kwe: %s:%u: %s\n", name.c_str(), reader.config_line,
                 shown(message).c_str());
}

// Needs origins.path and origins.messages set already. It changes only the state and prints one
// line; the live configuration is left to the caller.
void refuse(const std::string& why) {
    origins.state = FileState::REFUSED;
    std::fprintf(origins.messages, "kwe: %s: not read: %s\n", printable(origins.path).c_str(),
                 why.c_str());
}

// The checks before the lines are read: empty when the file may be read, else why it is not.
// A missing file at the usual place is only `missing`.
std::string check_file(const std::string& path, bool named, FileReader& file,
                       ConfigTextShape& shape, bool& missing) {
    // Set before any return, because the caller passes it in uninitialised.
    missing = false;
    int16_t attributes = 0;
    int16_t error = read_file_attributes(path.c_str(), attributes);
    if (error == DOS_FILE_NOT_FOUND || error == DOS_PATH_NOT_FOUND) {
        // A file named by the user must exist, so its absence is left to be reported as a refusal.
        missing = !named;
        return "no such file";
    }
    if (error != 0)
        return "permission denied";
    if ((attributes & ATTR_DIRECTORY) != 0)
        return "a directory";
    // Asked by path before the open, because opening a FIFO for reading can wait until something
    // writes to it. The is_fifo test below asks the opened file itself, as the path may have come
    // to mean another file in between.
    if (is_special_file(path.c_str()))
        return "not a regular file";
    error = file.open(path.c_str());
    if (error != 0)
        return error == DOS_ACCESS_DENIED ? "permission denied" : "cannot be opened";
    if (file.is_fifo())
        return "not a regular file";
    if (file.size() > LARGEST_FILE)
        return "larger than 4 MiB";
    std::FILE* stream = read_stream(file);
    if (stream == nullptr)
        return "cannot be opened";
    // The whole file is scanned once for its shape before a single setting is read, so a bad byte
    // on the last line refuses the file instead of leaving it half applied.
    shape = scan_config_text(stream);
    std::fclose(stream);
    // The scan leaves the file at its end; without the seek back to 0 the second pass in
    // read_user_settings would find no lines. A read error is tested first, as the other results
    // then describe only part of the file.
    if (shape.read_error || !file.seek(0))
        return "read error";
    if (!shape.utf8)
        return "not UTF-8 text (line " + std::to_string(shape.bad_utf8_line) + ")";
    if (shape.longest_line > LONGEST_LINE)
        return "line " + std::to_string(shape.longest_line_number) + " is longer than 1 MiB";
    return {};
}

// The baseline for every comparison in show_settings, fixed at compile time and so untouched by
// changes to the live configuration.
constexpr ConfigBlocks SHIPPED = blocks_of(shipped_configuration());

std::string origin(uint32_t line) {
    return line != 0 ? "user file, line " + std::to_string(line) : "executable";
}

void show(std::FILE* out, const std::string& setting, uint32_t line) {
    // Pads to 40 bytes so that the origins line up: a setting of 12 bytes gets 28 spaces. One of
    // 40 or more gets a single space, which keeps it apart from the semicolon.
    std::string text = file_text(setting);
    if (text.size() < 40)
        text.append(40 - text.size(), ' ');
    else
        text += ' ';
    std::fprintf(out, "%s; %s\n", text.c_str(), origin(line).c_str());
}

// The strokes of a key's macro, without the records they stand in.
std::string strokes(const MacroBuffer& macros, int key_index) {
    // The dash stands for no macro, so gaining or losing a macro shows up as a plain difference of
    // text. show_settings tests for the same dash.
    return macros.first_stroke[key_index] == NO_MACRO ? std::string("-")
                                                      : macro_text(macros, key_index);
}

// Compares the tables as maps from key pair to function, so an entry that only moved to another
// slot is no difference. The first loop over the maps finds new and changed pairs, the second
// those only the shipped table has. Slots with first key 0 are skipped, and of two entries for one
// pair the later counts.
void show_two_keys(std::FILE* out, int& shown_count) {
    std::map<std::pair<int, int>, int> now;
    std::map<std::pair<int, int>, int> shipped;
    for (const TwoKeyEntry& e : configuration.two_keys.entry)
        if (e.first_key != 0)
            now[{e.first_key, e.second_key}] = e.function;
    for (const TwoKeyEntry& e : SHIPPED.two_keys.entry)
        if (e.first_key != 0)
            shipped[{e.first_key, e.second_key}] = e.function;
    for (const auto& [keys, function] : now) {
        auto found = shipped.find(keys);
        if (found != shipped.end() && found->second == function)
            continue;
        TwoKeyEntry entry{static_cast<int16_t>(keys.first), static_cast<int16_t>(keys.second),
                          static_cast<int16_t>(function)};
        std::string text = two_key_line_text(entry);
        // An entry that has no configuration line is still shown, as a comment with its raw
        // numbers.
        if (text.empty())
            text = "; a two-key entry " + std::to_string(keys.first) + " " +
                   std::to_string(keys.second) + " " + std::to_string(function);
        auto line = origins.two_keys.find(keys);
        show(out, text, line != origins.two_keys.end() ? line->second : 0);
        ++shown_count;
    }
    for (const auto& [keys, function] : shipped) {
        if (now.count(keys) != 0)
            continue;
        TwoKeyEntry entry{static_cast<int16_t>(keys.first), static_cast<int16_t>(keys.second),
                          static_cast<int16_t>(function)};
        show(out, "; no longer bound: " + two_key_line_text(entry), 0);
        ++shown_count;
    }
}
} // namespace

std::string usual_settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls through to HOME. An absolute one decides the place
    // alone: if no file exists there, HOME is not tried.
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/kwe/kwe.cfg";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/kwe/kwe.cfg";
    return {};
}

// Works in stages: choose the path, check the file, read it into a copy of the configuration, then
// copy the result back. Each early return comes before the copy back, so it leaves the live
// configuration as it was.
void read_user_settings(const UserSettings& settings, std::FILE* messages) {
    // Clears the lines and state of an earlier call, so that they cannot be credited to this file.
    origins = Origins{};
    origins.messages = messages;
    if (settings.source == UserSettings::Source::NONE)
        return;
    bool named = settings.source == UserSettings::Source::NAMED;
    origins.path = named ? settings.path : usual_settings_path();
    origins.state = FileState::NO_PLACE;
    if (origins.path.empty())
        return;
    FileReader file;
    ConfigTextShape shape;
    bool missing;
    std::string refused = check_file(origins.path, named, file, shape, missing);
    // Must come before the test of refused, which also holds "no such file" in this case.
    if (missing) {
        origins.state = FileState::MISSING;
        return;
    }
    if (!refused.empty()) {
        refuse(refused);
        return;
    }
    std::FILE* stream = read_stream(file);
    if (stream == nullptr) {
        refuse("cannot be opened");
        return;
    }
    static ConfigReader reader;
    // The reader starts from the live values, so settings the file does not mention keep them when
    // the blocks are copied back.
    copy_blocks_from(configuration, reader.blocks);
    start_config_pass(reader);
    reader.on_report = print_problem;
    reader.on_set = note;
    reader.report_limit = SHOWN_PROBLEMS;
    bool complete = read_configuration_lines(reader, stream, true);
    std::fclose(stream);
    if (!complete) {
        // By now note may have recorded lines for settings that will never go live, so the origins
        // are dropped. The path and the message stream are carried over because refuse prints with
        // them.
        Origins none;
        none.path = origins.path;
        none.messages = messages;
        origins = none;
        refuse("read error");
        return;
    }
    if (reader.reports > SHOWN_PROBLEMS)
        std::fprintf(messages, "kwe: %s: %u more problems\n", printable(origins.path).c_str(),
                     reader.reports - SHOWN_PROBLEMS);
    // The only write to the live configuration here, made after the whole file has been read.
    copy_blocks_to(reader.blocks, configuration);
    origins.state = FileState::READ;
}

// Compares the live configuration with SHIPPED block by block, so call it after
// read_user_settings, which fills in the origins. A line of the file that repeats the shipped
// value is not listed.
void show_settings(std::FILE* out) {
    std::fprintf(out, "; The settings of kwe %s that differ from those it is shipped with.\n",
                 KWE_VERSION);
    std::string path = printable(origins.path);
    switch (origins.state) {
    case FileState::NOT_ASKED:
        std::fprintf(out, "; User file: none (--no-config)\n");
        break;
    case FileState::NO_PLACE:
        std::fprintf(out, "; User file: none (neither XDG_CONFIG_HOME nor HOME is set)\n");
        break;
    case FileState::MISSING:
        std::fprintf(out, "; User file: none at %s\n", path.c_str());
        break;
    case FileState::REFUSED:
        std::fprintf(out, "; User file: %s, not read\n", path.c_str());
        break;
    case FileState::READ:
        std::fprintf(out, "; User file: %s\n", path.c_str());
        break;
    }
    int count = 0;
    for (int i = 0; i < MODE_KEYWORD_COUNT; ++i) {
        auto keyword = static_cast<ModeKeyword>(i);
        int16_t ModeSettings::*field = mode_field(keyword);
        // A keyword without a mode field is taken for a sort order, whose 256-byte table is
        // compared whole. Anything but CaseIgnore counts as CaseMatch here, so a new keyword
        // without a field would need its own case.
        bool differs = field != nullptr ? configuration.modes.*field != SHIPPED.modes.*field
                                        : std::memcmp(i == static_cast<int>(ModeKeyword::CaseIgnore)
                                                          ? configuration.sort_order.CaseIgnore
                                                          : configuration.sort_order.CaseMatch,
                                                      i == static_cast<int>(ModeKeyword::CaseIgnore)
                                                          ? SHIPPED.sort_order.CaseIgnore
                                                          : SHIPPED.sort_order.CaseMatch,
                                                      256) != 0;
        if (!differs)
            continue;
        if (field != nullptr) {
            show(out, mode_line_text(configuration.modes, keyword), origins.modes[i]);
        } else {
            bool ignore = keyword == ModeKeyword::CaseIgnore;
            show(out, sort_line_text(configuration.sort_order, ignore),
                 origins.sort_order[ignore ? 0 : 1]);
        }
        ++count;
    }
    for (int set : {COLOR_SET, MONO_SET})
        for (int entry = 0; entry < COLOR_COUNT; ++entry)
            if (configuration.colors.sets[set][entry] != SHIPPED.colors.sets[set][entry]) {
                show(out, color_line_text(configuration.colors, set, entry),
                     origins.colors[set][entry]);
                ++count;
            }
    for (int key = 0; key < KEY_TABLE_ENTRIES; ++key) {
        int function = configuration.keys.function[key];
        if (function == SHIPPED.keys.function[key])
            continue;
        std::string text = key_line_text(key, function);
        if (text.empty())
            text = "; key index " + std::to_string(key) + " bound to the code " +
                   std::to_string(function);
        show(out, text, origins.keys[key]);
        ++count;
    }
    for (int key = 0; key < MACRO_KEYS; ++key) {
        // Macros are compared by their text, because the same strokes may start at another
        // position in the buffer.
        std::string now = strokes(configuration.macros, key);
        if (now == strokes(SHIPPED.macros, key))
            continue;
        const char* name = key_name_of_index(key);
        std::string text = name != nullptr ? "Macro " + std::string(name)
                                           : "; the macro of key index " + std::to_string(key);
        // For a key that lost its shipped macro, the line ends after the key name.
        if (now != "-")
            text += " " + now;
        show(out, text, origins.macros[key]);
        ++count;
    }
    // Adds to the same count, so the closing line appears only when no block differs.
    show_two_keys(out, count);
    if (count == 0)
        std::fprintf(out, "; None: every setting is as shipped.\n");
}
