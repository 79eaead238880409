// The box-block procedure of the block operations (one-line streams included): a rectangle
// of columns read, inserted, overwritten, filled, numbered or removed line by line.
#pragma once

#include "editor/blocks/block_job.hpp"

#include <cstdint>

// 0, -1, or REFUSED when nothing was changed.
int16_t box_block(BlockJob& job);
