// The status line: mode indicators, counts, free memory and the search status field.
#include "editor/screen/status_line.hpp"

// Not built yet: placeholders so that the editor links.

void paint_status_line() {}
void show_file_count(int) {}
void show_window_count(int) {}
void show_free_memory() {}
void show_tab_modes() {}
void show_indent() {}
void show_case() {}
void show_sync() {}
void show_wrap() {}
void show_trailing() {}
void show_control_z() {}
void show_insert() {}
void show_search_status(const char*, uint8_t) {}
