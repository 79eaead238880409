// One line of a configuration file.
#include "config/config_line.hpp"

#include "common/names.hpp"
#include "config/config_macros.hpp"
#include "config/config_tokens.hpp"
#include "config/mode_line.hpp"
#include "config/two_key_table.hpp"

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
    // 0 to 255 is a plain character and 256 plus the index a named key, so a one-character token
    // is not looked up as a key name.
    int second;
    std::string_view command;
    if (second_token.size() == 1) {
        second = static_cast<unsigned char>(second_token[0]);
        if (rest != nullptr)
            next_token(rest, command);
        // A plain character with no command after it is passed over in silence; a named key in
        // that place is reported.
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
        report(reader, "Cannot assign a macro to two-keys: line %u  : function %.*s",
               reader.config_line, TOKEN(command));
    } else if (add_two_key(reader.blocks.two_keys, 256 + key_index, second, function) < 0) {
        report(reader, "Out of room for two-key: line %u  : function %.*s", reader.config_line,
               TOKEN(command));
    }
}

// Needs a rest that is not null. The second token is tried as a function first; only when that
// fails does it count as the second key of a two-key binding.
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
    // The old macro is released whatever the new function is, or its records would stay taken.
    free_macro(reader, key_index);
    // The binding has to be set before the macro text is read, because end_macro clears it again
    // if no stroke was stored.
    reader.blocks.keys.function[key_index] = static_cast<uint8_t>(function);
    if (function == PLAY_BACK)
        read_macro_text(reader, key_index, rest);
}

void read_color_line(ConfigReader& reader, int set, ColorEntry entry, std::string_view value) {
    int32_t n = read_number(value);
    if (n < 0 || n > 127) {
        report(reader, "Color number out of range: line %u  : number %.*s", reader.config_line,
               TOKEN(value));
        return;
    }
    reader.blocks.colors.sets[set][static_cast<int>(entry)] = static_cast<int16_t>(n);
}
} // namespace

// Sorts a line by its first token, trying key names, then colour names, then mode keywords, so the
// earlier kind wins if a name fits two. The line is kept by pointer for report, so its buffer must
// not change until parsing is done.
void parse_configuration_line(ConfigReader& reader, const char* line) {
    reader.line = line;
    std::string_view keyword;
    const char* rest = next_token(line, keyword);
    if (keyword.size() <= 1 || keyword[0] == ';')
        return;
    // A key name alone on its line changes nothing.
    if (int key_index = key_index_of_name(keyword); key_index >= 0) {
        if (rest != nullptr)
            read_key_line(reader, key_index, rest);
        return;
    }
    int set;
    ColorEntry entry;
    bool is_color = color_of_name(keyword, set, entry);
    // Stays -1 for a colour, whose set and entry were filled in by color_of_name, so is_color has
    // to be tested before mode is used.
    int mode = is_color ? -1 : mode_keyword_of_name(keyword);
    if (!is_color && mode < 0) {
        report(reader, "Unrecognized editor setting: line %u  :  %.*s", reader.config_line,
               TOKEN(keyword));
        return;
    }
    std::string_view value;
    if (rest != nullptr)
        next_token(rest, value);
    if (no_value(value))
        return;
    if (is_color)
        read_color_line(reader, set, entry, value);
    else
        read_mode_line(reader, static_cast<ModeKeyword>(mode), value);
}
