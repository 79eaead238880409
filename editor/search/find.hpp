// The find commands and the wrapped searches they and ReplaceString run on.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// From just right of the window's cursor (line_col taken as a text position) to the end of
// the file, then once from line 1 down to the cursor line, setting the wrapped flag. A match
// on the cursor line at or after the cursor found by the wrapped pass does not count. On
// success the window's line_offset is that of the found line; the cursor is not moved.
LineNode* find_next_wrapped(WindowInfo* window, int32_t& line_number, int& column);
// The mirror image, from just left of the cursor towards line 1, then from the end.
LineNode* find_previous_wrapped(WindowInfo* window, int32_t& line_number, int& column);

// "Search has wrapped." question on the window's bottom row: true to go on.
bool continue_after_wrap(WindowInfo* window);

// The repaint after the cursor was moved to a found position: the cursor line, unless the
// whole window is repainted; the ruler when the view moved sideways.
void show_found_position(WindowInfo* window, int old_first_col);

// FindForward, FindBackward and the four repeat-finds.
int16_t find_string(WindowInfo* window);
