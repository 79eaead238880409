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

struct BiosReading {
    uint8_t character = 0; // AL
    uint8_t scan = 0;      // AH
    uint8_t shift = 0;     // shift-state byte at the time of the key

    uint16_t word() const { return static_cast<uint16_t>(scan << 8 | character); }
    bool operator==(const BiosReading&) const = default;
};
