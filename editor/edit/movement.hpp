// Cursor movement and scrolling commands.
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
int16_t CharRight(WindowInfo* window);
int16_t CharLeft(WindowInfo* window);
int16_t PanRight(WindowInfo* window);
int16_t PanLeft(WindowInfo* window);
int16_t WordRight(WindowInfo* window);
int16_t WordLeft(WindowInfo* window);
int16_t ScreenDown(WindowInfo* window);
int16_t ScreenUp(WindowInfo* window);
int16_t EndOfFile(WindowInfo* window);
int16_t TopOfFile(WindowInfo* window);
int16_t BotOfScreen(WindowInfo* window);
int16_t TopOfScreen(WindowInfo* window);
int16_t EndOfLine(WindowInfo* window);
int16_t BegOfLine(WindowInfo* window);
int16_t JumpToLine(WindowInfo* window);
int16_t center_window(WindowInfo* window); // CenterWindow and CenterLine
// CenterLine's move of the view without the write-back and the synchronisation: the cursor
// line goes to the middle row, line 1 never below the first text row.
void center_line(WindowInfo* window);
int16_t HorizontalScreenRight(WindowInfo* window);
int16_t HorizontalScreenLeft(WindowInfo* window);
int16_t ScrollDnLine(WindowInfo* window);
int16_t ScrollUpLine(WindowInfo* window);
int16_t PanUp(WindowInfo* window);
int16_t PanDn(WindowInfo* window);
