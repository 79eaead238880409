// One line of a configuration file.
#include "settings/config_line.hpp"

#include "common/names.hpp"
#include "settings/config_macros.hpp"
#include "settings/config_tokens.hpp"
#include "settings/mode_line.hpp"
#include "settings/two_key_table.hpp"

namespace {
// A token for a %.*s argument.
#define TOKEN(t) static_cast<int>((t).size()), (t).data()

void report_function(ConfigReader& reader, std::string_view token) {
    report(reader, "Unrecognized function: line %u  : function %.*s", reader.config_line,
           TOKEN(token));
}

// A second key and a command after the first key: the binding goes to the TwoKeyTable.
void read_two_key_line(ConfigReader& reader, int key_index, std::string_view second_token,
                       const char* rest) {
    // A character stands for its own byte and a named key for 256 plus its index, so the two
    // ranges cannot collide: "a" gives 97, the key of index 5 gives 261.
    int second;
    std::string_view command;
    if (second_token.size() == 1) {
        second = static_cast<unsigned char>(second_token[0]);
        if (rest != nullptr)
            next_token(rest, command);
        if (no_value(command))
            return;
    } else {
        int second_index = key_index_of_name(second_token);
        if (second_index < 0) {
            report_function(reader, second_token);
            return;
        }
        second = 256 + second_index;
        if (rest != nullptr)
            next_token(rest, command);
        if (no_value(command)) {
            report_function(reader, command);
            return;
        }
    }
    int function = function_code_of_name(command);
    if (function < 0) {
        report_function(reader, command);
    } else if (function == PLAY_BACK) {
        // Macro text is stored under the index of a single key, so a pair of keys has no place for
        // one.
        report(reader, "Cannot assign a macro to two-keys: line %u  : function %.*s",
               reader.config_line, TOKEN(command));
    } else if (add_two_key(reader.blocks.two_keys, 256 + key_index, second, function) < 0) {
        report(reader, "Out of room for two-key: line %u  : function %.*s", reader.config_line,
               TOKEN(command));
    } else {
        // Reached only once the pair is in the table; a refused binding is reported and not noted.
        note_setting(reader, SettingKind::TWO_KEY, 256 + key_index, second);
    }
}

// The second token is tried as a function name first, and only when that fails as the second key
// of a pair. A function name therefore wins over a key of the same name.
void read_key_line(ConfigReader& reader, int key_index, const char* rest) {
    std::string_view second;
    rest = next_token(rest, second);
    if (no_value(second))
        return;
    int function = function_code_of_name(second);
    if (function < 0) {
        read_two_key_line(reader, key_index, second, rest);
        return;
    }
    // The old macro goes whatever the new function is, which also returns its strokes before new
    // text is read.
    free_macro(reader, key_index);
    reader.blocks.keys.function[key_index] = static_cast<uint8_t>(function);
    note_setting(reader, SettingKind::KEY, key_index);
    // Must follow the store of the binding, because end_macro looks for PLAY_BACK there to undo it
    // when the text gave no stroke.
    if (function == PLAY_BACK)
        read_macro_text(reader, key_index, rest);
}

void read_color_line(ConfigReader& reader, int set, ColorEntry entry, std::string_view value) {
    int32_t n = read_number(value);
    // Both ends are accepted, 0 and 127; a negative result is refused here too, before anything is
    // stored.
    if (n < 0 || n > 127) {
        report(reader, "Color number out of range: line %u  : number %.*s", reader.config_line,
               TOKEN(value));
        return;
    }
    reader.blocks.colors.sets[set][static_cast<int>(entry)] = static_cast<int16_t>(n);
    note_setting(reader, SettingKind::COLOR, set, static_cast<int>(entry));
}

// "Macro KEY TEXT" and "Macro+ KEY TEXT": a key's macro without a change to its binding.
bool read_macro_line(ConfigReader& reader, std::string_view keyword, const char* rest) {
    // The result tells whether the keyword was one of the two, not whether the macro was stored.
    // An unknown key is reported here and still gives true, so the caller does not report the same
    // line again as an unknown setting.
    MacroLine how;
    if (compare_keywords(keyword, "Macro") == 0)
        how = MacroLine::ONLY;
    else if (compare_keywords(keyword, "Macro+") == 0)
        how = MacroLine::MORE;
    else
        return false;
    std::string_view key;
    if (rest != nullptr)
        rest = next_token(rest, key);
    if (no_value(key))
        return true;
    int key_index = key_index_of_name(key);
    if (key_index < 0) {
        report(reader, "Unrecognized key: line %u  : key %.*s", reader.config_line, TOKEN(key));
        return true;
    }
    read_macro_text(reader, key_index, rest, how);
    return true;
}
} // namespace

// Tries the first token as a key, then a colour, then a mode, then a macro keyword, and reports it
// when none fits. The first match decides, so a new keyword that is also a key name would never
// get past the key lookup.
void parse_configuration_line(ConfigReader& reader, const char* line) {
    reader.line = line;
    std::string_view keyword;
    const char* rest = next_token(line, keyword);
    if (keyword.size() <= 1 || keyword[0] == ';')
        return;
    if (int key_index = key_index_of_name(keyword); key_index >= 0) {
        // A key name with nothing after it leaves the key's binding and macro untouched.
        if (rest != nullptr)
            read_key_line(reader, key_index, rest);
        return;
    }
    int set;
    ColorEntry entry;
    bool is_color = color_of_name(keyword, set, entry);
    // Skipped for a colour, so at most one of the two kinds applies below.
    int mode = is_color ? -1 : mode_keyword_of_name(keyword);
    if (!is_color && mode < 0) {
        if (read_macro_line(reader, keyword, rest))
            return;
        report(reader, "Unrecognized editor setting: line %u  :  %.*s", reader.config_line,
               TOKEN(keyword));
        return;
    }
    std::string_view value;
    if (rest != nullptr)
        next_token(rest, value);
    if (no_value(value))
        return;
    // set and entry are used only here, where color_of_name has succeeded; otherwise they may hold
    // nothing.
    if (is_color)
        read_color_line(reader, set, entry, value);
    else
        read_mode_line(reader, static_cast<ModeKeyword>(mode), value);
}
