// The diff definition: the two windows a window diff compares, its options and positions.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

struct DiffSide {
    LineNode* line;
    int32_t line_number;
    int64_t line_offset;
    int16_t col;
};

struct DiffDefinition {
    int16_t defined; // 1 after a complete DefineDiff
    int16_t ignore_leading_spaces;
    int16_t ignore_all_space;
    int16_t ignore_blank_lines;
    int16_t ignore_end_of_line;
    WindowInfo* first_window;
    WindowInfo* second_window;
    DiffSide side[2];
};

extern DiffDefinition diff_definition;

// Switches the diff off when it compares this window (a window being hidden or closed).
void forget_diff_window(const WindowInfo* window);
