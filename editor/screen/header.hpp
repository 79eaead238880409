// The window header: number and letter, name, attributes, line end, line count, position.
#pragma once

struct WindowInfo;

void paint_header(WindowInfo* window);
void show_attributes(WindowInfo* window);
void show_line_count(WindowInfo* window);
void show_position(WindowInfo* window);
void show_modified(WindowInfo* window);
// The character under the window's cursor and its code on the status line, " =   " past the
// end of the line.
void show_character(const WindowInfo* window);
