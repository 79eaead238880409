// The chains of the MacroBuffer: the next-fit rule and the operations on a key's recording.
#include "common/macro_store.hpp"

#include "common/key_codes.hpp"

// Keeps each key's recording as a linked chain through one shared stroke array, with its head in
// first_stroke; a next of NO_MACRO is the test for a free record. begin_chain must come before
// append_stroke, which first fills the starting placeholder and afterwards links on free records,
// while free_chain gives them back. No free list or count is stored here, so searching and
// counting scan the array. Walks are bounded, so a looping chain ends them too.
int16_t last_record(const MacroBuffer& buffer, int key_index) {
    int record = buffer.first_stroke[key_index];
    // A chain using all 1024 records still reaches its end on the last permitted step, so only a
    // loop runs out of steps.
    for (int steps = 0; is_record(record) && steps < MACRO_STROKES; ++steps) {
        int next = buffer.stroke[record].next;
        if (next == END_OF_CHAIN)
            return static_cast<int16_t>(record);
        record = next;
    }
    return -1;
}

int16_t find_free_record(const MacroBuffer& buffer, int after) {
    for (int i = after + 1; i < MACRO_STROKES; ++i)
        if (buffer.stroke[i].next == NO_MACRO)
            return static_cast<int16_t>(i);
    // With after at 5, the first loop tries 6 to 1023 and this one 0 to 4. Record 5 itself is
    // never offered.
    for (int i = 0; i < after; ++i)
        if (buffer.stroke[i].next == NO_MACRO)
            return static_cast<int16_t>(i);
    return -1;
}

bool append_stroke(MacroBuffer& buffer, int key_index, int16_t keycode, bool& took_record) {
    took_record = false;
    int16_t last = last_record(buffer, key_index);
    if (last < 0)
        return false;
    StrokeRecord& end = buffer.stroke[last];
    // Filling the placeholder succeeds with took_record still false, because begin_chain already
    // used up that record.
    if (end.keycode == PLACEHOLDER_KEYCODE) {
        end.keycode = keycode;
        return true;
    }
    int16_t found = find_free_record(buffer, last);
    if (found < 0)
        return false;
    end.next = found;
    buffer.stroke[found] = {keycode, END_OF_CHAIN};
    took_record = true;
    return true;
}

bool begin_chain(MacroBuffer& buffer, int key_index) {
    int16_t found = find_free_record(buffer, -1);
    if (found < 0)
        return false;
    buffer.stroke[found] = {PLACEHOLDER_KEYCODE, END_OF_CHAIN};
    buffer.first_stroke[key_index] = found;
    return true;
}

int free_chain(MacroBuffer& buffer, int key_index) {
    int freed = 0;
    int record = buffer.first_stroke[key_index];
    // Each freed record gets NO_MACRO as its next, so a chain that loops back stops at the first
    // record already freed and counts none twice.
    while (is_record(record) && freed < MACRO_STROKES && buffer.stroke[record].next != NO_MACRO) {
        int next = buffer.stroke[record].next;
        buffer.stroke[record] = {FREE_STROKE_KEYCODE, NO_MACRO};
        ++freed;
        record = next;
    }
    buffer.first_stroke[key_index] = NO_MACRO;
    return freed;
}

bool is_bare_placeholder(const MacroBuffer& buffer, int key_index) {
    int record = buffer.first_stroke[key_index];
    return is_record(record) && buffer.stroke[record].keycode == PLACEHOLDER_KEYCODE &&
           buffer.stroke[record].next == END_OF_CHAIN;
}

int16_t count_free_records(const MacroBuffer& buffer) {
    int16_t count = 0;
    for (const StrokeRecord& record : buffer.stroke)
        if (record.next == NO_MACRO)
            ++count;
    return count;
}

void clear_macro_store(MacroBuffer& buffer) {
    for (int16_t& head : buffer.first_stroke)
        head = NO_MACRO;
    for (StrokeRecord& record : buffer.stroke)
        record = {FREE_STROKE_KEYCODE, NO_MACRO};
}

bool is_playable(const MacroBuffer& buffer, int record) {
    // The range test must stay first, as it guards both array reads.
    return is_record(record) && buffer.stroke[record].next != NO_MACRO &&
           buffer.stroke[record].keycode != PLACEHOLDER_KEYCODE;
}

int16_t macro_head(const MacroBuffer& buffer, int keycode) {
    // KeyCodes 256 to 511 map to indexes 0 to 255; a plain character such as 97 gives a negative
    // index and so NO_MACRO.
    int index = keycode - KEY_BREAK;
    return index >= 0 && index < MACRO_KEYS ? buffer.first_stroke[index] : int16_t{NO_MACRO};
}
