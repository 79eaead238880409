// Tab and BackTab, which move to logical tab stops inserting or removing blanks, the
// smart-tab distances, and SetTabs.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// The smart distances from column line_col under the nearest non-blank line above line:
// to the next word start (or the end) of that line, and back to the previous one.
int smart_tab_forward(const LineNode* line, int line_col);
int smart_tab_backward(const LineNode* line, int line_col);

int16_t Tab(WindowInfo* window);
int16_t BackTab(WindowInfo* window);
int16_t SetTabs(WindowInfo* window);
