// Placing a window's cursor on a found position.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// Puts the cursor on line (number line_number) at the text position column, scrolling only
// when the line would leave the window. The caller has already brought line_offset in step.
void move_to_found_line(WindowInfo* window, LineNode* line, int32_t line_number, int column);

// The same with column already a display column (no conversion under tab inflation): for
// callers that keep the cursor's column rather than a position in the text.
void move_to_found_column(WindowInfo* window, LineNode* line, int32_t line_number, int column);
