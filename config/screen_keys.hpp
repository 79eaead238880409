// The keys kwecfg's screens act on, as platform read_key() gives them: a character, or
// 256 + the scan code of a key without one.
#pragma once

namespace screen_key {
constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int F2 = 256 + 60;
constexpr int F3 = 256 + 61;
constexpr int F5 = 256 + 63;
constexpr int F7 = 256 + 65;
constexpr int F8 = 256 + 66;
constexpr int F10 = 256 + 68;
constexpr int UP = 256 + 72;
constexpr int PGUP = 256 + 73;
constexpr int LEFT = 256 + 75;
constexpr int RIGHT = 256 + 77;
constexpr int DOWN = 256 + 80;
constexpr int PGDN = 256 + 81;
} // namespace screen_key

// The attribute of plain text on every screen.
constexpr unsigned char PLAIN_ATTRIBUTE = 0x07;
// The position that hides the hardware cursor.
constexpr int HIDDEN_CURSOR = 0xFF;
