// The chains of the MacroBuffer: the next-fit rule and the operations on a key's recording,
// the same for the editor's recorder and kwecfg's configuration reader.
#pragma once

#include "common/configuration_area.hpp"

#include <cstdint>

// The placeholder a recording starts with: {-1, -1} until its first stroke fills it.
constexpr int16_t PLACEHOLDER_KEYCODE = -1;

// True for a record index of the stroke array.
constexpr bool is_record(int index) {
    return index >= 0 && index < MACRO_STROKES;
}

// The last record of key_index's chain, or -1 when the key has no macro or its chain is
// damaged (a link out of range, or longer than the array: a walk never loops).
int16_t last_record(const MacroBuffer& buffer, int key_index);

// The next-fit search for a free record: from after+1 up to the last record, then from 0 up
// to after-1 (from 0 when after is -1). -1 when every record is in use.
int16_t find_free_record(const MacroBuffer& buffer, int after);

// Appends one stroke to key_index's chain by the next-fit rule: a placeholder at the end of
// the chain takes it, else a free record found after the last one is linked on. False when
// the buffer is full or the key has no chain. Returns through took_record whether a free
// record was used (strokes_free goes down by one then).
bool append_stroke(MacroBuffer& buffer, int key_index, int16_t keycode, bool& took_record);

// Starts key_index's chain as a placeholder in the free record with the lowest index. False
// when there is none. The key must have no chain.
bool begin_chain(MacroBuffer& buffer, int key_index);

// Frees every record of key_index's chain and sets its first_stroke to NO_MACRO. Returns the
// number of records freed (a bare placeholder counts as one).
int free_chain(MacroBuffer& buffer, int key_index);

// True when key_index's chain is a bare placeholder.
bool is_bare_placeholder(const MacroBuffer& buffer, int key_index);

// Records whose next is NO_MACRO.
int16_t count_free_records(const MacroBuffer& buffer);

// Every record free, no key with a macro.
void clear_macro_store(MacroBuffer& buffer);

// True for a record a player may take a stroke from: in use and not a placeholder.
bool is_playable(const MacroBuffer& buffer, int record);

// The first record of the macro of KeyCode keycode; NO_MACRO for a key without one and for a
// KeyCode outside the extended keys.
int16_t macro_head(const MacroBuffer& buffer, int keycode);
