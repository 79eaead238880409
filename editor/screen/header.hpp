// The window header: number and letter, name, attributes, line end, line count, position.
#pragma once

struct WindowInfo;

void paint_header(WindowInfo* window);
void show_attributes(WindowInfo* window);
void show_line_count(WindowInfo* window);
void show_position(WindowInfo* window);
void show_modified(WindowInfo* window);
