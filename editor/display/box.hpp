// A framed box of video cells: the single-line frame and a blank inside.
#pragma once

#include <cstdint>

void draw_box(int top, int left, int height, int width, uint8_t attr);
