// The window diff: two visible windows compared in step up to their first difference.
#pragma once

#include <cstdint>

struct WindowInfo;

// The visible window a text such as "1a" names (file number, then the window's letter in
// either case; the rest is ignored), or null.
WindowInfo* window_named(const char* text);

// DefineDiff and RepeatDiff: 0 when a difference was found (both cursors on it), -1 otherwise.
int16_t window_diff(WindowInfo* window);
