// The window header: number and letter, name, attributes, line end, line count, position.
#include "editor/screen/header.hpp"

// Not built yet: placeholders so that the editor links.

void paint_header(WindowInfo*) {}
void show_attributes(WindowInfo*) {}
void show_line_count(WindowInfo*) {}
void show_position(WindowInfo*) {}
void show_modified(WindowInfo*) {}
