// Drawing primitives of the editor: the platform's cells, cursor and border, and the ones the
// editor adds: a window's row, a framed box in one colour.
#pragma once

#include "platform/video.hpp"

#include <cstdint>

struct WindowInfo;

// Blanks the window's cursor row between its start and end columns.
void clear_window_row(const WindowInfo* window, uint8_t attr);

// The platform's single-line frame with its inside blank in the frame's own attribute (the
// platform's box clears its inside to 07h).
void draw_framed_box(int top, int left, int height, int width, uint8_t attr);
