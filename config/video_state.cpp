// What kwecfg's screens know of the display.
#include "config/video_state.hpp"

#include "platform/console.hpp"
#include "platform/screen.hpp"

VideoState video_state;

void read_video_state() {
    video_state.color_adapter = console().colour_display() ? 1 : 0;
    video_state.border_color = video_memory().border;
    video_state.highlight = video_state.color_adapter != 0 ? 0x1F : 0x70;
}
