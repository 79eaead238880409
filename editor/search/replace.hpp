// ReplaceString: replacing occurrences of a string, asked one by one or all at once.
#pragma once

#include <cstdint>

struct WindowInfo;

// The run after the prompts: replace_find_text by replace_with_text from the window's cursor,
// forward or backward, in replace_mode, with find_pattern already built for the find text.
// 0 when the last step replaced, -1 otherwise (nothing found, a skip, stopped, a refusal).
int16_t replace_run(WindowInfo* window, bool forward);

int16_t ReplaceString(WindowInfo* window);
