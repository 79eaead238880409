// Keeping the marked block on its text when lines are inserted or deleted.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

void adjust_block_for_lines(WindowInfo* window, int32_t delta);

// A stream block cut down to one line keeps its columns left to right, as the other kinds
// always do: its begin column becomes the smaller.
void order_block_columns(FileInfo* file);
// Forgets the marked block (UnMarkBlock); nothing happens without one.
void unmark_block();

// The columns of a box (or of a one-line stream) as its operations take them: in a UTF-8 file
// a corner that falls on a wide character takes in the whole of it, on the block's first and
// on its last line. The block must be resolved. Elsewhere a wide character cut by an edge is
// no part of the box (see cells_between).
void box_edges(const FileInfo* file, int& begin, int& end);
