// The help screen and the sign-on box.
#include "editor/screen/help.hpp"

#include "common/function_codes.hpp"
#include "editor/display/screen_layers.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "platform/screen.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr int SIGN_ON_ROW = 2;
constexpr int SIGN_ON_COL = 11;
constexpr int HIDDEN = 0xFF;
bool sign_on_standing = false;
} // namespace

namespace {
constexpr int HELP_LINES = sizeof configuration.help / sizeof configuration.help[0];

// The part of the help image shown: its first line and column on the screen's first row and
// column (0 and 0 unless the screen is smaller than the image).
struct HelpView {
    int line = 0;
    int col = 0;

    int last_line() const { return std::max(0, HELP_LINES - screen_rows()); }
    int last_col() const {
        return std::max(0, Screen::CLASSIC_COLUMNS - display_info.screen_columns);
    }
    bool scrolls() const { return last_line() > 0 || last_col() > 0; }

    // Moves the view for a cursor key; false for any other key.
    bool step(int16_t function) {
        const int page = std::max(1, screen_rows() - 1);
        switch (function) {
        case LINE_UP:
            line -= 1;
            break;
        case LINE_DOWN:
            line += 1;
            break;
        case SCREEN_UP:
            line -= page;
            break;
        case SCREEN_DOWN:
            line += page;
            break;
        case CHAR_LEFT:
            col -= 1;
            break;
        case CHAR_RIGHT:
            col += 1;
            break;
        default:
            return false;
        }
        clamp();
        return true;
    }

    void clamp() {
        line = std::clamp(line, 0, last_line());
        col = std::clamp(col, 0, last_col());
    }
};

// The image at the screen's top left at 80 x 25, in the middle of a larger screen with the
// rest cleared, and from the view's line and column on a smaller one.
void draw_help(HelpView& view) {
    view.clamp();
    const uint8_t attr = color(ColorEntry::HelpScreen);
    const bool classic = screen_rows() == Screen::CLASSIC_ROWS &&
                         display_info.screen_columns == Screen::CLASSIC_COLUMNS;
    if (!classic)
        for (int row = 0; row < screen_rows(); ++row)
            clear_to_end(0, row, color(ColorEntry::Text));
    set_cursor(HIDDEN, HIDDEN);
    for (int line = view.line; line < HELP_LINES; ++line) {
        const int row = layout_top() + line - view.line;
        if (row >= screen_rows())
            break;
        const char* text = configuration.help[line];
        const int length = static_cast<int>(strnlen(text, sizeof configuration.help[line]));
        if (view.col < length)
            put_string(text + view.col, row, layout_left(), attr);
    }
}
} // namespace

int16_t Help(WindowInfo* window) {
    HelpView view;
    draw_help(view);
    auto layer = screen_layer([&] { draw_help(view); });
    // Any key leaves and runs nothing; on a screen smaller than the image the cursor keys
    // move it first.
    while (view.scrolls() && view.step(translate_key(read_key(KEY_PLAIN))))
        draw_help(view);
    if (!view.scrolls())
        read_key(KEY_PLAIN);
    return RedrawScreen(window);
}

void show_sign_on() {
    set_cursor(HIDDEN, HIDDEN);
    // On a screen larger than the box's 80 x 25 the rest is blank in the Text colour.
    if (screen_rows() > Screen::CLASSIC_ROWS ||
        display_info.screen_columns > Screen::CLASSIC_COLUMNS)
        for (int row = 0; row < screen_rows(); ++row)
            clear_to_end(0, row, color(ColorEntry::Text));
    const int lines = sizeof configuration.sign_on / sizeof configuration.sign_on[0];
    for (int i = 0; i < lines && configuration.sign_on[i][0] != '\0'; ++i)
        put_string(configuration.sign_on[i], layout_top() + SIGN_ON_ROW + i,
                   layout_left() + SIGN_ON_COL, color(ColorEntry::Text));
    sign_on_standing = true;
}

bool sign_on_shown() {
    return sign_on_standing;
}

void forget_sign_on() {
    sign_on_standing = false;
}
