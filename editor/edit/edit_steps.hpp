// The steps that the line-editing commands share.
#pragma once

struct WindowInfo;

// Loads the window's cursor line into the line buffer and expands its tabs when tab inflation
// is on. Does nothing on the end-of-file line or when the buffer is already loaded.
void load_cursor_line(WindowInfo* window);

// The line count of the window's header and the free-memory figure of the status line.
void refresh_line_readouts(WindowInfo* window);

// Every window of every file is to be repainted: lines are drawn differently now.
void repaint_every_file();
