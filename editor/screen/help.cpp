// The help screen and the sign-on box.
#include "editor/screen/help.hpp"

#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"

namespace {
constexpr int SIGN_ON_ROW = 2;
constexpr int SIGN_ON_COL = 11;
constexpr int HIDDEN = 0xFF;
bool sign_on_standing = false;
} // namespace

int16_t Help(WindowInfo* window) {
    set_cursor(HIDDEN, HIDDEN);
    const int rows = sizeof configuration.help / sizeof configuration.help[0];
    for (int row = 0; row < rows && row <= display_info.mode_line_row; ++row)
        put_string(configuration.help[row], row, 0, color(ColorEntry::HelpScreen));
    read_key(KEY_PLAIN); // any key leaves, and runs nothing
    return RedrawScreen(window);
}

void show_sign_on() {
    set_cursor(HIDDEN, HIDDEN);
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
