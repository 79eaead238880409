// Macros written as text in a configuration file.
#include "settings/config_macros.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "common/names.hpp"
#include "settings/config_tokens.hpp"

#include <string>

// Turns macro text into chains of stroke records in the reader's MacroBuffer, one chain per key,
// starting at first_stroke. read_macro_text drives the work: it starts or continues a chain, hands
// characters and keys to add_stroke, and clears away a chain that stayed empty. Two fields of the
// reader link the steps: strokes_free goes up when a chain is freed and down by one per stored
// stroke, and next_record carries a record chosen with "@N" to the next stroke.
void free_macro(ConfigReader& reader, int key_index) {
    reader.strokes_free += free_chain(reader.blocks.macros, key_index);
    note_setting(reader, SettingKind::MACRO, key_index);
}

// The placeholder that begins the chain is not taken off strokes_free; the first stroke that
// replaces it pays for the record.
void begin_macro(ConfigReader& reader, int key_index) {
    free_macro(reader, key_index);
    begin_chain(reader.blocks.macros, key_index);
}

namespace {
// Puts the stroke into record `at` in place of the one next-fit would take. `at` is free, or
// the key's bare placeholder, which then moves there.
bool place_stroke(MacroBuffer& macros, int key_index, int16_t keycode, int at) {
    int16_t head = macros.first_stroke[key_index];
    if (!is_record(head))
        return false;
    if (is_bare_placeholder(macros, key_index)) {
        macros.stroke[head] = {FREE_STROKE_KEYCODE, NO_MACRO};
        macros.first_stroke[key_index] = static_cast<int16_t>(at);
    } else {
        int16_t last = last_record(macros, key_index);
        if (last < 0)
            return false;
        macros.stroke[last].next = static_cast<int16_t>(at);
    }
    // Written last on purpose: when `at` is the placeholder's own record, the lines above have
    // just marked it free, and this store must win.
    macros.stroke[at] = {keycode, END_OF_CHAIN};
    return true;
}
} // namespace

// False means only that there was no room. With strokes_free at 10, three stored strokes leave 7.
bool add_stroke(ConfigReader& reader, int key_index, int keycode) {
    if (reader.strokes_free <= 0) {
        report(reader, "No more room in macro buffer:  line %u", reader.config_line);
        return false;
    }
    if (keycode > 256) {
        // The binding at this moment decides, so the order of lines in the file matters. A key
        // bound to one of these macro commands is left out yet counts as success, and a record
        // chosen with "@N" stays waiting for the next stroke.
        int bound = reader.blocks.keys.function[keycode - 256];
        if (bound == RECORD_MACRO || bound == SAVE_MACRO || bound == LOAD_MACRO ||
            bound == CLEAR_MACRO)
            return true;
    }
    bool placed;
    if (reader.next_record >= 0) {
        placed = place_stroke(reader.blocks.macros, key_index, static_cast<int16_t>(keycode),
                              reader.next_record);
        // A choice serves one stroke, whether or not placing it worked; later ones go through
        // append_stroke again.
        reader.next_record = -1;
    } else {
        bool took_record;
        placed = append_stroke(reader.blocks.macros, key_index, static_cast<int16_t>(keycode),
                               took_record);
    }
    if (!placed) {
        report(reader, "No more room in macro buffer:  line %u", reader.config_line);
        return false;
    }
    --reader.strokes_free;
    return true;
}

void end_macro(ConfigReader& reader, int key_index) {
    MacroBuffer& macros = reader.blocks.macros;
    // A chain with at least one real stroke is kept as it is; only an empty macro is undone below.
    if (macros.first_stroke[key_index] != NO_MACRO && !is_bare_placeholder(macros, key_index))
        return;
    free_chain(macros, key_index); // the placeholder was counted in strokes_free already
    // A key must not stay bound to playing a macro it does not have.
    if (reader.blocks.keys.function[key_index] == PLAY_BACK) {
        reader.blocks.keys.function[key_index] = 0;
        note_setting(reader, SettingKind::KEY, key_index);
    }
}

namespace {
bool line_end(char c) {
    return c == '\0' || c == '\n';
}

// A literal from just after its opening quote. Returns where scanning goes on, or nullptr
// when the macro text ends here.
const char* read_literal(ConfigReader& reader, int key_index, const char* text) {
    // Collected before anything is stored, so a literal without its closing quote adds no stroke
    // at all. The text "a""b" in quotes gives the three characters a, " and b.
    std::string characters;
    for (;;) {
        if (line_end(*text)) {
            report(reader, "Literal not recognized: line %u  : literal  %s", reader.config_line,
                   characters.c_str());
            return nullptr;
        }
        if (*text == '"') {
            if (text[1] != '"')
                break;
            ++text; // a doubled quote stands for one
        }
        characters += *text++;
    }
    // Stops at the first character that finds no room, so a long literal reports the full buffer
    // once. The cast keeps bytes above 127 positive: 0x81 becomes 129.
    for (char c : characters)
        if (!add_stroke(reader, key_index, static_cast<unsigned char>(c)))
            break;
    return text + 1;
}

// "@N": the record for the next stroke, when N is a record that is free or is the key's own
// bare placeholder; -1 otherwise.
int chosen_record(const ConfigReader& reader, int key_index, std::string_view token) {
    // One to four digits are allowed, so the number stays at or below 9999 before is_record checks
    // it.
    if (token.size() < 2 || token.size() > 5 || token[0] != '@')
        return -1;
    int record = 0;
    for (char c : token.substr(1)) {
        if (c < '0' || c > '9')
            return -1;
        record = record * 10 + (c - '0');
    }
    const MacroBuffer& macros = reader.blocks.macros;
    if (!is_record(record))
        return -1;
    bool own_placeholder =
        macros.first_stroke[key_index] == record && is_bare_placeholder(macros, key_index);
    return macros.stroke[record].next == NO_MACRO || own_placeholder ? record : -1;
}
} // namespace

void read_macro_text(ConfigReader& reader, int key_index, const char* text, MacroLine how) {
    MacroBuffer& macros = reader.blocks.macros;
    // "Macro+" extends an existing chain, but on a key without a macro it starts one like the
    // other forms, which replace what was there.
    if (how != MacroLine::MORE || macros.first_stroke[key_index] == NO_MACRO)
        begin_macro(reader, key_index);
    else
        note_setting(reader, SettingKind::MACRO, key_index);
    reader.next_record = -1;
    while (text != nullptr) {
        while (*text == ' ')
            ++text;
        // A semicolon starts a comment only between tokens; within a literal it is a stroke, as
        // read_literal consumes it.
        if (line_end(*text) || *text == ';')
            break;
        if (*text == '"') {
            text = read_literal(reader, key_index, text + 1);
            continue;
        }
        std::string_view token;
        text = next_token(text, token);
        int key = key_index_of_name(token);
        if (key >= 0) {
            add_stroke(reader, key_index, 256 + key);
        } else if (int record = chosen_record(reader, key_index, token); record >= 0) {
            reader.next_record = record;
        } else {
            report(reader, "Unrecognized key: line %u  : key %.*s", reader.config_line,
                   static_cast<int>(token.size()), token.data());
        }
    }
    // An "@N" that no stroke followed must not carry over to another macro.
    reader.next_record = -1;
    if (how == MacroLine::BINDS) {
        // Only this form may change the key's binding; the others just drop an unused placeholder.
        end_macro(reader, key_index);
    } else if (macros.first_stroke[key_index] == NO_MACRO ||
               is_bare_placeholder(macros, key_index)) {
        free_chain(macros, key_index); // counted in strokes_free already
    }
}
