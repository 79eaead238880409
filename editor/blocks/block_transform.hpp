// BlockUpperCase, BlockLowerCase, BlockRot13, BlockFixUUE and BlockStripHiBit: one byte
// map each, applied once to every byte of the block.
#pragma once

#include <cstdint>

struct WindowInfo;

// What command's map makes of the byte c.
uint8_t transformed_byte(int16_t command, uint8_t c);

int16_t block_transform(WindowInfo* window);
