// The stream-block procedure of the block operations: running text from a column of one
// line to a column of a later one.
#pragma once

#include "editor/blocks/block_job.hpp"

#include <cstdint>

// 0, -1, or REFUSED when nothing was changed.
int16_t stream_block(BlockJob& job);
