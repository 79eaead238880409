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
// The window's view has just moved one line, lines 1 (the text went up a row) or -1, and its
// cursor was on old_cursor_row: moves the text rows on the screen and paints the row that came
// in and the old and new cursor rows. False, with nothing done, where the rows on the screen
// may not show the model (the window is hidden or a repaint was asked for): repaint instead.
bool scroll_view(WindowInfo* window, int lines, int old_cursor_row);

int16_t RedrawScreen(WindowInfo* window);
