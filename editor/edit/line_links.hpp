// Linking line nodes into a file and taking them out, keeping the windows on their text.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;
struct WindowInfo;

// Links node into file's list right before next (which may be the end-of-file sentinel).
// line_count is not changed.
void link_line_before(FileInfo* file, LineNode* next, LineNode* node);

// Adds delta to the line_offset of every other window on window's file whose line number is
// greater than window's: the stored text above them grew or shrank by delta.
void shift_offsets_below(WindowInfo* window, int64_t delta);

// Takes node, a real line below or at window's cursor line, out of window's file and frees it
// with its text. line_count, the other windows, the markers and the marked block follow;
// windows that stood on node move to the line after it.
void remove_line(WindowInfo* window, LineNode* node);
