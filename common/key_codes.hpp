// KeyCodes that code names: characters 0..255, 256 + scan code for keys without a character,
// and the codes the key translation gives shifted and controlled keys. Key index = code - 256.
#pragma once

#include <cstdint>

enum KeyCode : int16_t {
    KEY_BACKSPACE_CHAR = 8,
    KEY_DELETE_CHAR = 127,
    KEY_BREAK = 256, // the Pause/Break reading 0000h
    KEY_ALT_ESC = 257,
    KEY_ESC = 258,
    KEY_SHIFT_ESC = 259,
    KEY_CTRL_ESC = 260,
    KEY_ENTER = 262,
    KEY_SHIFT_ENTER = 263,
    KEY_CTRL_ENTER = 264,
    KEY_BACKSPACE = 265,
    KEY_SHIFT_BACKSPACE = 266,
    KEY_CTRL_BACKSPACE = 267,
    KEY_TAB = 268,
    KEY_ALL_ONES = 269, // the reading FFFFh
    KEY_ALT_Q = 272,    // first of the Alt letters and punctuation, up to KEY_ALT_QUESTION
    KEY_GREY_ENTER = 285,
    KEY_SHIFT_GREY_ENTER = 298,
    KEY_CTRL_GREY_ENTER = 299,
    KEY_ALT_QUESTION = 309,
    KEY_CTRL_LEFT = 371, // Ctrl with the cursor block, up to KEY_CTRL_PGDN
    KEY_CTRL_PGDN = 374,
    KEY_ALT_1 = 376, // Alt with the top-row digits, - and =, up to KEY_ALT_EQUALS
    KEY_ALT_EQUALS = 387,
    KEY_GREY_MINUS = 423,
    KEY_GREY_PLUS = 424,
    KEY_SHIFT_CTRL_LEFT = 426, // Shift with KEY_CTRL_LEFT to KEY_CTRL_PGDN, in their order
    KEY_CONTROL_BASE = 430,    // control characters with a scan code: 430 + the character
    KEY_CTRL_AT = 430,
    KEY_SHIFT_ALT_1 = 462, // Shift with KEY_ALT_1 to KEY_ALT_EQUALS, in their order
    KEY_SHIFT_ALT_Q = 474, // Shift with KEY_ALT_Q to KEY_ALT_QUESTION, in their order
};
