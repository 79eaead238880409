// Keystroke macros: a pause for the user inside a playing macro.
#include "editor/macro/pause.hpp"

#include "common/key_codes.hpp"
#include "editor/display/macro_status.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"

namespace {
constexpr int PAUSED_COL = 23;
constexpr int HINT_COL = 30;
constexpr uint8_t BLINK = 0x80;
} // namespace

int16_t Pause(WindowInfo*) {
    const int row = display_info.mode_line_row;
    const uint8_t attr = color(ColorEntry::ModeLine);
    put_string("Paused:", row, PAUSED_COL, static_cast<uint8_t>(attr | BLINK));
    put_string("  Press ESC to halt macro   ", row, HINT_COL, attr);
    int16_t key = read_key(KEY_PLAIN);
    paint_status_line();
    if (mode_settings.RecordingMode == 1) {
        // The recording's word comes back one column right of where it began.
        show_recording(PAUSED_COL);
        show_free_strokes();
    }
    return key == KEY_ESC ? -1 : 0;
}
