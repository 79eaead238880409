// What kwecfg's screens know of the display, found at start-up.
#pragma once

#include <cstdint>

struct VideoState {
    int color_adapter = 1;    // 1 on a colour display, else 0
    uint8_t border_color = 0; // the border found at start-up, put back after the colour editor
    uint8_t highlight = 0x1F; // the selection bar: 1Fh on colour, 70h on monochrome
};

extern VideoState video_state;

// Fills video_state from the console and video memory.
void read_video_state();
