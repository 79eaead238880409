// Closing a window: the take-over of its area, closing its file, and the last window of all.
#pragma once

#include <cstdint>

struct WindowInfo;

// Closes a window; a neighbour or a hidden window takes over its area. Closing its file's last
// window closes the file; closing the last window of all sets stop.
void close_window(WindowInfo* window);
