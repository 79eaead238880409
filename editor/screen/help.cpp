// The help screen and the sign-on box.
#include "editor/screen/help.hpp"

#include "editor/screen/display_info.hpp"
#include "editor/screen/video.hpp"
#include "editor/shell/configuration.hpp"

namespace {
constexpr int SIGN_ON_ROW = 2;
constexpr int SIGN_ON_COL = 11;
} // namespace

int16_t Help(WindowInfo*) { return 0; }

void show_sign_on() {
    for (int i = 0; i < 11; ++i)
        put_string(configuration.sign_on[i], SIGN_ON_ROW + i, SIGN_ON_COL, color(ColorEntry::Text));
}
