// Prompts, questions and warnings on one borrowed screen row.
#include "editor/shell/prompt.hpp"

// Not built yet: placeholders so that the editor links.

void show_text(const char*, int) {}
void concat3(char*, size_t, const char*, const char*, const char*) {}
void warning(int, const char*) {}
int16_t read_line(const char*, int, char*, size_t, uint8_t) { return 0; }
int16_t ask_yes_no() { return 0; }
int16_t ask_left_right() { return 0; }
int16_t ask_begin_current() { return 0; }
int16_t ask_overwrite_append() { return 0; }
int16_t ask_sort_order(WindowInfo*) { return 0; }
int16_t ask_replace_direction(WindowInfo*) { return 0; }
int message_row(const WindowInfo*) { return 0; }
