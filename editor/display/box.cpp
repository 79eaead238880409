// A framed box in one colour.
#include "editor/display/box.hpp"

#include "editor/display/video.hpp"

// Draws the frame first, then sets the attribute of the cells between its borders, row by row.
void draw_framed_box(int top, int left, int height, int width, uint8_t attr) {
    draw_box(left, top, width, height, attr);
    for (int row = top + 1; row < top + height - 1; ++row)
        set_cell_attributes(left + 1, row, width - 2, attr);
}
