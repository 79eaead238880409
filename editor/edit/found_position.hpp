// Placing a window's cursor on a found position.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// The display column of the text position index of line in window's file: cells in a UTF-8
// file, as tabs expand under tab inflation. From the line buffer when it holds the line.
int found_column(const WindowInfo* window, const LineNode* line, int index);
// The window's cursor column as a text position of its current line (stored).
int cursor_text_position(const WindowInfo* window);

// Puts the cursor on line (number line_number) at the text position column, scrolling only
// when the line would leave the window. The caller has already brought line_offset in step.
void move_to_found_line(WindowInfo* window, LineNode* line, int32_t line_number, int column);

// The same with column already a display column (no conversion under tab inflation): for
// callers that keep the cursor's column rather than a position in the text.
void move_to_found_column(WindowInfo* window, LineNode* line, int32_t line_number, int column);
