// Keeping the marked block on its text when lines are inserted or deleted.
#pragma once

#include <cstdint>

struct WindowInfo;

void adjust_block_for_lines(WindowInfo* window, int32_t delta);
// Forgets the marked block (UnMarkBlock); nothing happens without one.
void unmark_block();
