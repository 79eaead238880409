// The ruler row of a window, with its margins and the cursor pointer.
#include "editor/screen/ruler.hpp"

#include "editor/display/video.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <algorithm>
#include <cstdio>

namespace {
constexpr char FIVE_MARK = 0x04;
constexpr char PARAGRAPH_MARK = 0x14;
constexpr char LEFT_MARK = static_cast<char>(0xB4);
constexpr char JUSTIFIED_RIGHT_MARK = static_cast<char>(0xC3);
constexpr char RIGHT_MARK = '<';
constexpr uint8_t POINTER = 0x19;

int ruler_width(const WindowInfo* w) {
    return std::min<int>(w->end_col - w->start_col + 1, sizeof w->ruler_line - 1);
}

// Puts a margin mark on the cell of 0-based line column margin, when it is shown.
void put_mark(WindowInfo* w, int margin, char mark) {
    int cell = margin - w->first_col;
    if (cell >= 0 && cell < ruler_width(w))
        w->ruler_line[cell] = mark;
}

bool has_ruler(const WindowInfo* w) {
    return w->visible && w->ruler;
}
} // namespace

void build_ruler(WindowInfo* window) {
    if (window->bottom_row - window->top_row < 1)
        window->ruler = 0;
    const int width = ruler_width(window);
    int i = 0;
    while (i < width) {
        int c = window->first_col + i + 1;
        if (c % 10 == 0) {
            char digits[12];
            int n = std::snprintf(digits, sizeof digits, "%d", c / 10);
            for (int d = 0; d < n && i < width; ++d)
                window->ruler_line[i++] = digits[d];
            continue;
        }
        window->ruler_line[i++] = c % 10 == 5 ? FIVE_MARK : '.';
    }
    window->ruler_line[width] = '\0';
    // Later marks win where they coincide.
    put_mark(window, mode_settings.ParagraphMargin, PARAGRAPH_MARK);
    put_mark(window, mode_settings.RightMargin,
             mode_settings.JustifyRightMargin == 1 ? JUSTIFIED_RIGHT_MARK : RIGHT_MARK);
    put_mark(window, mode_settings.LeftMargin, LEFT_MARK);
}

void show_ruler(WindowInfo* window) {
    if (!has_ruler(window))
        return;
    const int width = ruler_width(window);
    for (int i = 0; i < width; ++i)
        put_char(static_cast<uint8_t>(window->ruler_line[i]), window->start_col + i,
                 window->top_row, color(ColorEntry::Ruler));
}

// The row is drawn again first: a command that moved the cursor without erasing the
// pointer where it was leaves no second pointer behind.
void show_ruler_pointer(WindowInfo* window) {
    if (!has_ruler(window))
        return;
    show_ruler(window);
    put_char(POINTER, window->cursor_col, window->top_row, color(ColorEntry::RulerPointer));
}

void hide_ruler_pointer(WindowInfo* window) {
    if (!has_ruler(window))
        return;
    int cell = window->cursor_col - window->start_col;
    if (cell >= 0 && cell < ruler_width(window))
        put_char(static_cast<uint8_t>(window->ruler_line[cell]), window->cursor_col,
                 window->top_row, color(ColorEntry::Ruler));
}

void refresh_rulers() {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (!w->ruler)
            continue;
        build_ruler(w);
        show_ruler(w);
        show_ruler_pointer(w);
    }
}
