// Keyboard input: BIOS readings to KeyCodes, KeyCodes to FunctionCodes.
#pragma once

#include "platform/bios_reading.hpp"

#include <cstdint>

struct WindowInfo;

// The KeyCode a BIOS reading (with its shift byte) stands for.
int16_t key_code_of_reading(BiosReading reading);
// Waits for a key and returns its KeyCode.
int16_t get_key();
// The text the last key read carries beyond its byte (BiosReading text), or 0; a key taken
// from a macro forgets it.
char32_t key_text();
void forget_key_text();
// Gives the last key its text back after a key read in between (a warning's).
void restore_key_text(char32_t text);
// The last key read was pasted text, not a key pressed.
bool key_was_pasted();
// The next key waiting is pasted text (waits briefly while a paste is still arriving).
bool pasted_key_next();
// FunctionCode 0..134 for a KeyCode, or -1 for an unbound two-key sequence.
int16_t translate_key(int16_t keycode);

int16_t TwoCharKey(WindowInfo* window);
