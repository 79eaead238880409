// Line movement: the cursor one line up or down, and to the top or bottom of the window.
#pragma once

#include <cstdint>

struct WindowInfo;

// LineDown without the synchronisation: 0, or -1 on the end-of-file line or when the line
// buffer could not be written back.
int16_t line_down_step(WindowInfo* window);
int16_t NextLine(WindowInfo* window);
int16_t BegNextLine(WindowInfo* window);
int16_t LineDown(WindowInfo* window);
int16_t LineUp(WindowInfo* window);
int16_t TopOfScreen(WindowInfo* window);
int16_t BotOfScreen(WindowInfo* window);
