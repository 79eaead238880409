// The macro file: conversion between its bytes and the MacroBuffer, and its check.
#include "common/macro_file.hpp"

#include "common/macro_store.hpp"

namespace {
constexpr int MAX_KEYCODE = 511;
// The 256 heads take two bytes each, so stroke records begin at byte 512; 1024 records of four
// bytes then end at 4608.
constexpr size_t STROKES_AT = 2 * MACRO_KEYS;

// Going through the unsigned type keeps the shift free of sign bits: -1 becomes FF FF, and 1025
// becomes 01 04.
void put_word(uint8_t* at, int16_t value) {
    auto bits = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(bits & 0xFF);
    at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t get_word(const uint8_t* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

bool is_link(int value) {
    return value == END_OF_CHAIN || value == NO_MACRO || is_record(value);
}

// Walks one chain, marking its records in seen; false on anything a walk must not meet.
bool chain_valid(const MacroBuffer& buffer, int head, bool* seen) {
    // This test has to precede the indexing below, because NO_MACRO is 1025 and lies beyond the
    // stroke array.
    if (head == NO_MACRO)
        return true;
    const StrokeRecord& first = buffer.stroke[head];
    // A placeholder is accepted only as the sole record of its chain. Inside a longer chain its
    // keycode of -1 fails the range test in the walk.
    if (first.keycode == PLACEHOLDER_KEYCODE && first.next == END_OF_CHAIN) {
        if (seen[head])
            return false;
        seen[head] = true;
        return true;
    }
    // Since a seen record ends the walk, a chain that loops back on itself is refused after at
    // most 1024 steps.
    for (int record = head; record != END_OF_CHAIN; record = buffer.stroke[record].next) {
        // Links were checked to be -1, NO_MACRO or records; NO_MACRO is a free record.
        if (!is_record(record) || seen[record])
            return false;
        const StrokeRecord& stroke = buffer.stroke[record];
        if (stroke.next == NO_MACRO || stroke.keycode < 0 || stroke.keycode > MAX_KEYCODE)
            return false;
        seen[record] = true;
    }
    return true;
}
} // namespace

void macro_file_bytes(const MacroBuffer& buffer, uint8_t* bytes) {
    for (int i = 0; i < MACRO_KEYS; ++i)
        put_word(bytes + 2 * i, buffer.first_stroke[i]);
    for (int i = 0; i < MACRO_STROKES; ++i) {
        put_word(bytes + STROKES_AT + 4 * i, buffer.stroke[i].keycode);
        put_word(bytes + STROKES_AT + 4 * i + 2, buffer.stroke[i].next);
    }
}

// The order of the passes matters: chain_valid indexes the array with the head unchecked, so heads
// are tested first. Records that no chain reaches need only a valid link.
bool macro_store_valid(const MacroBuffer& buffer) {
    for (int16_t head : buffer.first_stroke)
        if (head != NO_MACRO && !is_record(head))
            return false;
    for (const StrokeRecord& stroke : buffer.stroke)
        if (!is_link(stroke.next))
            return false;
    // One array serves all keys, so two chains that run into the same record fail as well.
    bool seen[MACRO_STROKES] = {};
    for (int16_t head : buffer.first_stroke)
        if (!chain_valid(buffer, head, seen))
            return false;
    return true;
}

bool read_macro_file(const uint8_t* bytes, size_t size, MacroBuffer& buffer) {
    if (size != MACRO_FILE_SIZE)
        return false;
    // Starting from a copy keeps the marker, which the file lacks, and leaves buffer as it was if
    // the check fails.
    MacroBuffer scratch = buffer;
    for (int i = 0; i < MACRO_KEYS; ++i)
        scratch.first_stroke[i] = get_word(bytes + 2 * i);
    for (int i = 0; i < MACRO_STROKES; ++i)
        scratch.stroke[i] = {get_word(bytes + STROKES_AT + 4 * i),
                             get_word(bytes + STROKES_AT + 4 * i + 2)};
    if (!macro_store_valid(scratch))
        return false;
    buffer = scratch;
    return true;
}
