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
