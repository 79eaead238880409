// Macros written as text in a configuration file.
#include "config/config_macros.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "common/names.hpp"
#include "config/config_tokens.hpp"

#include <string>

// Turns the text after a macro binding into strokes chained in the reader's MacroBuffer.
// read_macro_text drives the work: begin_macro clears the key's old chain, literal characters and
// key names go through add_stroke, and end_macro removes a chain that got no strokes. strokes_free
// runs alongside: releasing a macro raises it and each stored stroke lowers it by one.
void free_macro(ConfigReader& reader, int key_index) {
    reader.strokes_free += free_chain(reader.blocks.macros, key_index);
}

void begin_macro(ConfigReader& reader, int key_index) {
    free_macro(reader, key_index);
    // strokes_free is left alone for the placeholder, so a macro is charged only for its strokes.
    begin_chain(reader.blocks.macros, key_index);
}

bool add_stroke(ConfigReader& reader, int key_index, int keycode) {
    if (reader.strokes_free <= 0) {
        report(reader, "No more room in macro buffer:  line %u", reader.config_line);
        return false;
    }
    // A named key arrives as 256 plus its index, so 300 looks up function[44]. The skip depends on
    // the bindings at this moment, not on those later lines may set.
    if (keycode > 256) {
        int bound = reader.blocks.keys.function[keycode - 256];
        if (bound == RECORD_MACRO || bound == SAVE_MACRO || bound == LOAD_MACRO ||
            bound == CLEAR_MACRO)
            return true;
    }
    bool took_record;
    if (!append_stroke(reader.blocks.macros, key_index, static_cast<int16_t>(keycode),
                       took_record)) {
        report(reader, "No more room in macro buffer:  line %u", reader.config_line);
        return false;
    }
    --reader.strokes_free;
    return true;
}

void end_macro(ConfigReader& reader, int key_index) {
    MacroBuffer& macros = reader.blocks.macros;
    if (macros.first_stroke[key_index] != NO_MACRO && !is_bare_placeholder(macros, key_index))
        return;
    free_chain(macros, key_index); // the placeholder was counted in strokes_free already
    // A macro line with no usable stroke must not leave the key bound to a macro that is not
    // there.
    if (reader.blocks.keys.function[key_index] == PLAY_BACK)
        reader.blocks.keys.function[key_index] = 0;
}

namespace {
bool line_end(char c) {
    return c == '\0' || c == '\n';
}

// A literal from just after its opening quote. Returns where scanning goes on, or nullptr
// when the macro text ends here.
const char* read_literal(ConfigReader& reader, int key_index, const char* text) {
    // Collected in full before any stroke is added, so a literal with no closing quote stores
    // nothing.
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
    // Stops at the first refusal, so a full buffer is reported once per literal; scanning still
    // goes on after the closing quote.
    for (char c : characters)
        if (!add_stroke(reader, key_index, static_cast<unsigned char>(c)))
            break;
    return text + 1;
}
} // namespace

void read_macro_text(ConfigReader& reader, int key_index, const char* text) {
    begin_macro(reader, key_index);
    while (text != nullptr) {
        while (*text == ' ')
            ++text;
        if (line_end(*text) || *text == ';')
            break;
        if (*text == '"') {
            text = read_literal(reader, key_index, text + 1);
            continue;
        }
        std::string_view token;
        text = next_token(text, token);
        int key = key_index_of_name(token);
        if (key < 0)
            report(reader, "Unrecognized key: line %u  : key %.*s", reader.config_line,
                   static_cast<int>(token.size()), token.data());
        else
            add_stroke(reader, key_index, 256 + key);
    }
    end_macro(reader, key_index);
}
