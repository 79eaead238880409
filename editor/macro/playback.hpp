// Keystroke macros: playing the macro of a key, nested calls and self-repeats included.
#pragma once

#include <cstdint>

struct WindowInfo;

// Plays the macro bound to EditorStatus key. Always 0: a failing stroke only ends playback.
int16_t PlayBack(WindowInfo* window);
