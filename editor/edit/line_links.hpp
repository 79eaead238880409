// Taking a line out of a file, and moving the offsets of the windows below an edit.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// Adds delta to the line_offset of every other window on window's file whose line number is
// greater than window's: the stored text above them grew or shrank by delta.
void shift_offsets_below(WindowInfo* window, int64_t delta);

// Takes node, a real line below or at window's cursor line, out of window's file and frees it
// with its text. line_count, the other windows, the markers and the marked block follow;
// windows that stood on node move to the line after it.
void remove_line(WindowInfo* window, LineNode* node);
