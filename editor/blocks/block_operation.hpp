// FillBlock, NumberBlock, CopyBlock, KopyBlock, MoveBlock, OverlayBlock, DeleteBlock and
// SwapBlock: one handler, the command telling them apart.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t block_operation(WindowInfo* window);
