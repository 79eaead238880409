// A framed box of video cells: the single-line frame and a blank inside.
#include "editor/display/box.hpp"

#include "editor/display/video.hpp"

namespace {
constexpr uint8_t TOP_LEFT = 218, HORIZONTAL = 196, TOP_RIGHT = 191, VERTICAL = 179,
                  BOTTOM_LEFT = 192, BOTTOM_RIGHT = 217;

void draw_row(int row, int left, int width, uint8_t first, uint8_t middle, uint8_t last,
              uint8_t attr) {
    put_char(first, left, row, attr);
    for (int col = left + 1; col < left + width - 1; ++col)
        put_char(middle, col, row, attr);
    put_char(last, left + width - 1, row, attr);
}
} // namespace

void draw_box(int top, int left, int height, int width, uint8_t attr) {
    draw_row(top, left, width, TOP_LEFT, HORIZONTAL, TOP_RIGHT, attr);
    for (int row = top + 1; row < top + height - 1; ++row)
        draw_row(row, left, width, VERTICAL, ' ', VERTICAL, attr);
    draw_row(top + height - 1, left, width, BOTTOM_LEFT, HORIZONTAL, BOTTOM_RIGHT, attr);
}
