// A keyboard reading as the PC BIOS delivers it: INT 16h function 10h plus the shift byte.
#pragma once

#include <cstdint>

// Bits of the BIOS shift-state byte (0040:0017h).
enum ShiftBits : uint8_t {
    RIGHT_SHIFT = 0x01,
    LEFT_SHIFT = 0x02,
    CTRL_DOWN = 0x04,
    ALT_DOWN = 0x08,
    SCROLL_LOCK = 0x10,
    NUM_LOCK = 0x20,
    CAPS_LOCK = 0x40,
    INSERT_ON = 0x80,
};

// Scan codes (AH) of the keys the key translation tells apart by their scan code.
enum ScanCode : uint8_t {
    SCAN_ESC = 0x01,
    SCAN_2 = 0x03, // the 2 @ key, whose Ctrl reading 0300h has character 0
    SCAN_BACKSPACE = 0x0E,
    SCAN_TAB = 0x0F,
    SCAN_ENTER = 0x1C,
    SCAN_PAD_MINUS = 0x4A,
    SCAN_PAD_PLUS = 0x4E,
};

// E0h, the byte the keyboard sends before a grey key: the enhanced services leave it as the
// character of the grey cursor block's readings and as the scan code of keypad Enter and
// keypad /.
constexpr uint8_t GREY_KEY_PREFIX = 0xE0;

// The character byte of a reading whose text code page 437 lacks: a question mark, so that
// it reaches the command bound to typing, and a macro that keeps only the byte types "?".
constexpr uint8_t OUTSIDE_CP437 = '?';

struct BiosReading {
    uint8_t character = 0; // AL
    uint8_t scan = 0;      // AH
    uint8_t shift = 0;     // shift-state byte at the time of the key
    // Text beyond ASCII that code page 437 lacks (character is then OUTSIDE_CP437) or that its
    // byte only stands in for (character is then the look-alike), or a byte that is no UTF-8
    // (raw_byte_character): what the byte alone cannot say. 0 otherwise.
    char32_t text = 0;

    uint16_t word() const { return static_cast<uint16_t>(scan << 8 | character); }
    bool operator==(const BiosReading&) const = default;
};
