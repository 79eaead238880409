// Scrolling: paging and moving the view a line at a time.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t ScreenDown(WindowInfo* window);
int16_t ScreenUp(WindowInfo* window);
int16_t ScrollDnLine(WindowInfo* window);
int16_t ScrollUpLine(WindowInfo* window);
int16_t PanUp(WindowInfo* window);
int16_t PanDn(WindowInfo* window);
