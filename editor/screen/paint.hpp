// Screen painting: lines, windows, the end-of-file marker and the repaint protocol.
#pragma once

#include "editor/state/repaint.hpp"

#include <cstdint>

struct WindowInfo;

void paint_window(WindowInfo* window);
void paint_from_cursor(WindowInfo* window);
void paint_whole_window(WindowInfo* window);
void update_screen(WindowInfo* window);

int16_t RedrawScreen(WindowInfo* window);
