// Keystroke macros: recording, and binding macro keys in the KeyTable.
#pragma once

#include <cstdint>

struct WindowInfo;

// Unbinds every PlayBack key, counts the free records into EditorStatus strokes_free, and
// binds to PlayBack every unbound key that has a macro.
void bind_macro_keys();

// Starts a recording on a key the user presses, or stops the one in progress.
int16_t RecordMacro(WindowInfo* window);

// Ends the recording in progress (or a start that failed): the status line's mode fields
// come back, and a key whose recording stayed empty loses its placeholder and its binding.
void stop_recording();
