// A framed box in one colour: the platform's single-line frame, its inside blank in the
// frame's own attribute (the platform's box clears its inside to 07h).
#pragma once

#include <cstdint>

void draw_framed_box(int top, int left, int height, int width, uint8_t attr);
