// Keystroke macros: a pause for the user inside a playing macro.
#pragma once

#include <cstdint>

struct WindowInfo;

// Waits for a key from the keyboard: -1 for Esc (which halts a playing macro), else 0.
int16_t Pause(WindowInfo* window);
