// Keyboard input: BIOS readings to KeyCodes, KeyCodes to FunctionCodes.
#include "editor/shell/keyboard.hpp"

#include "platform/console.hpp"

// Turns one BIOS reading into one KeyCode by rewriting the same value in steps: plain characters
// stay below 256, other keys start from 256 plus the scan code, and shift is applied last.
int16_t key_code_of_reading(BiosReading reading) {
    // A key of the grey cursor block: the enhanced services leave E0h in the low byte.
    if (reading.character == 0xE0 && reading.scan != 0)
        reading.character = 0;
    int ch = reading.character;
    int scan = reading.scan;
    bool shift = (reading.shift & (RIGHT_SHIFT | LEFT_SHIFT)) != 0;
    bool ctrl = (reading.shift & CTRL_DOWN) != 0;
    bool numlock = (reading.shift & NUM_LOCK) != 0;

    int key;
    // Scan 3 would give 259, which shift with scan 1 uses below, so it gets 430.
    if (ch == 0)
        key = scan == 3 ? 430 : 256 + scan;
    else
        key = reading.word() == 0xFFFF ? 269 : ch;

    if (scan == 14 && key == 127)
        key = 8;
    if (scan == 0xE0) {
        if (ch == 13)
            key = shift ? 298 : 285;
        else if (ch == 10)
            key = 299;
    }
    // Ctrl+A, character 1 with scan 30, becomes 431; with scan 0 the character stays as it is.
    if (key < 32) {
        if (scan > 128)
            scan = 0;
        else if (scan == 1)
            key = shift ? 259 : ctrl ? 260 : 258;
        else if (scan == 28)
            key = shift ? 263 : ctrl ? 264 : 262;
        else if (scan == 14)
            key = shift ? 266 : ctrl ? 267 : 265;
        else if (scan == 15)
            key = 268;
        else if (scan > 0)
            key += 430;
    } else if (!numlock) {
        if (scan == 74)
            key = 423;
        else if (scan == 78)
            key = 424;
    }
    // 298 and 299 were settled in the scan 0xE0 step and must not move; 371 becomes 426 and 272
    // becomes 474.
    if (key > 256 && shift) {
        if (key >= 371 && key <= 374)
            key += 55;
        else if (key >= 376 && key <= 387)
            key += 86;
        else if (key >= 272 && key <= 309 && key != 298 && key != 299)
            key += 202;
    }
    return static_cast<int16_t>(key);
}
