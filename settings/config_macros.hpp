// Macros written as text in a configuration file, stored in the reader's MacroBuffer.
#pragma once

#include "settings/config_reader_state.hpp"

// Releases key_index's macro: every record of its chain becomes free and is counted in
// strokes_free; first_stroke becomes NO_MACRO.
void free_macro(ConfigReader& reader, int key_index);
// Releases the key's chain, then starts a new one as a placeholder in the lowest free record.
// With no free record the key keeps no chain (first_stroke NO_MACRO) and every stroke added
// is refused with a message.
void begin_macro(ConfigReader& reader, int key_index);
// Adds one stroke by the next-fit rule, or into the record an "@N" token chose. False, with
// "No more room in macro buffer", when no record is left. Keys bound to RecordMacro,
// SaveMacro, LoadMacro or ClearAllMacros are skipped silently (true).
bool add_stroke(ConfigReader& reader, int key_index, int keycode);
// Ends the macro: a bare placeholder (or no chain at all) leaves the key without a macro,
// and a PlayBack binding of the key is cleared.
void end_macro(ConfigReader& reader, int key_index);

// How a line's macro text joins the key's macro.
enum class MacroLine {
    BINDS, // "KEY Macro TEXT": the key is bound to PlayBack and plays TEXT
    ONLY,  // "Macro KEY TEXT": TEXT becomes the key's macro; its binding is not touched
    MORE,  // "Macro+ KEY TEXT": TEXT is added to the end of the key's macro
};

// The macro text of key_index from text (after the Macro or PlayBack token, or after the key
// of a Macro or Macro+ line; nullptr when the line ended there): literals in double quotes,
// key names, "@N" to put the next stroke into record N, ';' to the end of the line.
void read_macro_text(ConfigReader& reader, int key_index, const char* text,
                     MacroLine how = MacroLine::BINDS);
