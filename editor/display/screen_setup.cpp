// DisplayInfo and the screen part of start-up.
#include "editor/display/screen_setup.hpp"

#include "editor/state/display_info.hpp"

#include "editor/display/video.hpp"
#include "editor/state/configuration.hpp"
#include "platform/console.hpp"
#include "platform/screen.hpp"

void set_display_geometry() {
    DisplayInfo& d = display_info;
    const Screen& screen = video_memory();
    d.screen_columns = static_cast<int16_t>(screen.cols());
    d.last_row = static_cast<int16_t>(screen.rows() - 2);
    d.mode_line_row = static_cast<int16_t>(screen.rows() - 1);
}

void initialise_display() {
    DisplayInfo& d = display_info;
    set_display_geometry();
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
