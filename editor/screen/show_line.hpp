// Painting one row of a window: a line of text with scroll, tabs, block and end-of-line mark.
#pragma once

struct WindowInfo;

// The window's cursor line on its row, as an ordinary line or as the cursor line.
void show_line(WindowInfo* window);
void show_cursor_line(WindowInfo* window);
void paint_eof_marker(WindowInfo* window);
