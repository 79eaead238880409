// Taking a line out of a file.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// Takes node, a real line below or at window's cursor line, out of window's file and frees it
// with its text. line_count, the other windows, the markers and the marked block follow;
// windows that stood on node move to the line after it.
void remove_line(WindowInfo* window, LineNode* node);
