// The line-block procedure of the block operations: whole lines relinked, copied or freed.
#pragma once

#include "editor/blocks/block_job.hpp"

#include <cstdint>

// 0, -1, or REFUSED when nothing was changed.
int16_t line_block(BlockJob& job);
