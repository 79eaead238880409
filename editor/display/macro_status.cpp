// The keystroke-macro fields of the status line: the free-stroke count and "Recording".
#include "editor/display/macro_status.hpp"

#include "editor/display/video.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <cstdio>

namespace {
// Writes the macro fields into the mode line, taking the free count from editor_status and the
// place of "Recording" from the caller.
constexpr int FREE_LABEL_COL = 33;
// The label's 18 characters from column 33 end just before this column.
constexpr int FREE_COUNT_COL = 51;
constexpr int FREE_COUNT_WIDTH = 6;
constexpr uint8_t BLINK = 0x80;
} // namespace

void show_free_strokes() {
    const int row = display_info.mode_line_row;
    const uint8_t attr = color(ColorEntry::ModeLine);
    // Before the insert/overwrite letter in the last column, or left out.
    if (FREE_COUNT_COL + FREE_COUNT_WIDTH > last_column())
        return;
    put_string("  Avail strokes = ", row, FREE_LABEL_COL, attr);
    for (int i = 0; i < FREE_COUNT_WIDTH; ++i)
        put_char(' ', FREE_COUNT_COL + i, row, attr);
    char count[12];
    std::snprintf(count, sizeof count, "%d", editor_status.strokes_free);
    put_string(count, row, FREE_COUNT_COL, attr);
}

void show_recording(int col) {
    put_string("Recording", display_info.mode_line_row, col,
               static_cast<uint8_t>(color(ColorEntry::ModeLine) | BLINK));
}
