// Window geometry: text rows, page size, the vertical flag, and keeping the cursor inside.
#pragma once

struct WindowInfo;

// Rows below the header and the ruler.
int text_rows(const WindowInfo* window);
void set_page_lines(WindowInfo* window);
// A window is vertical whenever it does not span the full screen width.
void set_vertical(WindowInfo* window);
// A window of a single row has no room for a ruler.
void fit_ruler(WindowInfo* window);
void set_area(WindowInfo* window, int top_row, int bottom_row, int start_col, int end_col);
// Puts the cursor distance rows below the first text row, within the window and never so far
// down that rows above line 1 would show.
void place_cursor_row(WindowInfo* window, int distance);
// Puts the cursor distance columns right of start_col on its line column; set_column scrolls.
void place_cursor_col(WindowInfo* window, int distance);
