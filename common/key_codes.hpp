// KeyCodes that code names: 256 + scan code for keys without a character, and the codes
// the key translation gives shifted and controlled keys.
#pragma once

#include <cstdint>

enum KeyCode : int16_t {
    KEY_BREAK = 256,
    KEY_ESC = 258,
    KEY_ENTER = 262,
};
