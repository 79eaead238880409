// Drawing primitives the editor adds to the platform's: a window's row, a framed box.
#include "editor/display/video.hpp"

#include "editor/state/records.hpp"
#include "platform/characters.hpp"
#include "platform/locale.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Draws and measures names either a byte per cell or as UTF-8, and this cached flag picks the way
// for all of them. names_utf8 fills it on first use, unless set_names_utf8 has already set 0 or 1.
// fit_name does the measuring, which name_cells and put_name_part build on.
int names_are_utf8 = -1; // not asked yet
} // namespace

void clear_window_row(const WindowInfo* window, uint8_t attr) {
    for (int col = window->start_col; col <= window->end_col; ++col)
        put_char(' ', col, window->cursor_row, attr);
}

void draw_framed_box(int top, int left, int height, int width, uint8_t attr) {
    draw_box(left, top, width, height, attr);
    // Must follow draw_box, which leaves its own attribute inside. Only the interior is
    // recoloured: top 2 and height 5 give rows 3 to 5.
    for (int row = top + 1; row < top + height - 1; ++row)
        set_cell_attributes(left + 1, row, width - 2, attr);
}

bool names_utf8() {
    if (names_are_utf8 < 0)
        names_are_utf8 = locale_is_utf8() ? 1 : 0;
    return names_are_utf8 == 1;
}

void set_names_utf8(bool utf8) {
    names_are_utf8 = utf8 ? 1 : 0;
}

TextChar name_char(const char* text, size_t length) {
    if (length == 0)
        return {0, 0, 0, false};
    return text_char(text, static_cast<int>(length), 0, names_utf8());
}

int name_cells(const char* text, size_t length) {
    return fit_name(text, length, std::numeric_limits<int>::max()).cells;
}

NameFit fit_name(const char* text, size_t length, int width) {
    if (!names_utf8()) {
        // A negative width becomes 0 first; cast to size_t directly it would be huge and let the
        // whole name through.
        const size_t bytes = std::min(length, static_cast<size_t>(std::max(width, 0)));
        return {bytes, static_cast<int>(bytes)};
    }
    NameFit fit{0, 0};
    while (fit.bytes < length) {
        const TextChar c = name_char(text + fit.bytes, length - fit.bytes);
        // Tested before adding, so a two-cell character at cell 9 of a width of 10 is left out and
        // the result is 9 cells.
        if (fit.cells + c.cells > width)
            break;
        fit.bytes += c.bytes;
        fit.cells += c.cells;
    }
    return fit;
}

int put_name_part(const char* text, size_t length, int width, int row, int col, uint8_t attr) {
    const NameFit fit = fit_name(text, length, width);
    int cells = 0;
    char32_t marks[8];
    for (size_t i = 0; i < fit.bytes;) {
        const TextChar c = name_char(text + i, fit.bytes - i);
        if (c.bytes == 1) {
            put_char(static_cast<uint8_t>(text[i]), col + cells, row, attr);
        } else {
            const int count = char_marks(text + i, c, marks, 8);
            put_character(c.code, marks, count, col + cells, row, attr);
        }
        cells += c.cells;
        i += static_cast<size_t>(c.bytes);
    }
    return cells;
}

int put_name_text(const char* text, int row, int col, uint8_t attr) {
    if (text == nullptr)
        return 0;
    if (names_utf8())
        return put_utf8_string(text, row, col, attr);
    put_string(text, row, col, attr);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // At column 75 of 80, a 12-byte text counts as 5.
    return std::clamp(static_cast<int>(std::strcspn(text, "\n")), 0,
                      std::max(0, video_memory().cols() - col));
}
