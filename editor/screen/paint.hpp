// Screen painting: lines, windows, the end-of-file marker and the repaint protocol.
#pragma once

#include <cstdint>

struct WindowInfo;

void paint_window(WindowInfo* window);
// Paints the cursor line of window again in every visible window that shows it, and settles
// the file's repaint request.
void repaint_line(WindowInfo* window);
void paint_from_cursor(WindowInfo* window);
void paint_whole_window(WindowInfo* window);
void update_screen(WindowInfo* window);

int16_t RedrawScreen(WindowInfo* window);
