// Drawing primitives of the editor: the platform's cells, cursor and border, and the ones that
// know a window.
#pragma once

#include "platform/video.hpp"

#include <cstdint>

struct WindowInfo;

// Blanks the window's cursor row between its start and end columns.
void clear_window_row(const WindowInfo* window, uint8_t attr);
