// Keeping the marked block on its text when lines are inserted or deleted.
#include "editor/blocks/block_adjust.hpp"

// Not built yet: placeholders so that the editor links.

void adjust_block_for_lines(WindowInfo*, int32_t) {}
