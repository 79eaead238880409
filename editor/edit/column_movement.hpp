// Column movement: the cursor along its line and the view sideways.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t CharRight(WindowInfo* window);
int16_t CharLeft(WindowInfo* window);
int16_t PanRight(WindowInfo* window);
int16_t PanLeft(WindowInfo* window);
int16_t HorizontalScreenRight(WindowInfo* window);
int16_t HorizontalScreenLeft(WindowInfo* window);
int16_t EndOfLine(WindowInfo* window);
int16_t BegOfLine(WindowInfo* window);
