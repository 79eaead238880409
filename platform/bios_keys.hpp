// BIOS keys: the readings a 101/102-key keyboard with the enhanced BIOS services gives.
#pragma once

#include "platform/bios_reading.hpp"

#include <cstdint>
#include <string_view>

// The keys that type no character of their own. The cursor keys are those of the grey block;
// CENTER is keypad 5 and the PAD_ keys are the grey keypad operators and keypad Enter.
enum class PcKey : uint8_t {
    ESC,
    BACKSPACE,
    TAB,
    ENTER,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    INSERT,
    DELETE,
    HOME,
    END,
    PGUP,
    PGDN,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    CENTER,
    PAD_SLASH,
    PAD_STAR,
    PAD_MINUS,
    PAD_PLUS,
    PAD_ENTER,
};

// Modifiers are ShiftBits: LEFT_SHIFT, CTRL_DOWN, ALT_DOWN (Alt beats Ctrl beats Shift in
// choosing the reading; all of them show in the shift byte). Num Lock is off.
// False when the BIOS gives no reading for that combination.
bool bios_reading_for_key(PcKey key, uint8_t modifiers, BiosReading& reading);

// The key of the main block that types `c` with or without Shift on the US layout: its scan
// code, and whether Shift is needed for `c`. Scan 0 when no key types `c`.
struct LayoutKey {
    uint8_t scan = 0;
    bool shift = false;
};
LayoutKey us_layout_key(uint8_t c);

// The reading of the main-block key that types the printable `c` (either of its two
// characters names the key), with modifiers. False when there is no such key or reading.
bool bios_reading_for_main_key(uint8_t c, uint8_t modifiers, BiosReading& reading);

// The reading for a key name of the configuration notation ("f1", "c+pgdn", "s+a+q", matched
// without regard to case). False when the name names no key that gives a reading.
bool bios_reading_for_key_name(std::string_view name, BiosReading& reading);

// The reading typing the byte `c` gives: printable ASCII through the US layout; Tab, Enter,
// Esc and Backspace for 9, 13, 27 and 8; the other control bytes as Ctrl+key; 127 and
// 128..255 with scan 0, as entered with Alt and the keypad digits.
BiosReading bios_reading_for_character(uint8_t c);
// The reading of a typed character beyond ASCII, as Alt+keypad entry gives it: its code page
// 437 byte with scan 00, or OUTSIDE_CP437 carrying the character.
BiosReading bios_reading_for_text(char32_t code_point);
