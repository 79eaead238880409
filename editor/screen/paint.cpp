// Screen painting: lines, windows, the end-of-file marker and the repaint protocol.
#include "editor/screen/paint.hpp"

// Not built yet: placeholders so that the editor links.

int16_t expand_tabs(const char*, int) { return 0; }
void show_line(WindowInfo*) {}
void show_cursor_line(WindowInfo*) {}
void paint_eof_marker(WindowInfo*) {}
void paint_window(WindowInfo*) {}
void paint_from_cursor(WindowInfo*) {}
void paint_whole_window(WindowInfo*) {}
void repaint_line(WindowInfo*) {}
void update_screen(WindowInfo*) {}
int16_t RedrawScreen(WindowInfo*) { return 0; }
