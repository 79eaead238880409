// DisplayInfo and the screen part of start-up.
#include "editor/display/screen_setup.hpp"

#include "editor/state/display_info.hpp"

#include "editor/display/video.hpp"
#include "editor/state/configuration.hpp"
#include "platform/console.hpp"
#include "platform/screen.hpp"

void initialise_display() {
    DisplayInfo& d = display_info;
    d.screen_columns = Screen::COLUMNS;
    d.last_row = Screen::ROWS - 2;
    d.mode_line_row = Screen::ROWS - 1;
    d.max_line_length = 1040;

    // The console stands in for adapter detection: a colour terminal is a VGA,
    // a monochrome one an MDA.
    d.adapter = console().colour_display() ? VGA : MDA;
    bool small_insert = mode_settings.CursorStyle == 0;
    if (d.adapter == CGA || d.adapter == EGA) {
        d.insert_cursor = small_insert ? 0x0607 : 0x0407;
        d.overwrite_cursor = small_insert ? 0x0407 : 0x0607;
    } else {
        d.insert_cursor = small_insert ? 0x0B0C : 0x070B;
        d.overwrite_cursor = small_insert ? 0x070B : 0x0B0C;
    }
    int set = d.adapter == MDA ? 0 : 1;
    for (int i = 0; i < COLOR_COUNT; ++i)
        d.colors[i] = configuration.colors.sets[set][i];
    d.saved_border = video_memory().border;
    console().set_margin_attribute(color(ColorEntry::Text));
    // The editor has no keyboard hook: every terminal key arrives as an enhanced reading.
    mode_settings.EnhancedKeyboard = 1;
    if (d.adapter != MDA)
        set_border(static_cast<uint8_t>(color(ColorEntry::Overscan)));
}
