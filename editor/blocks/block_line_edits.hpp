// BlockTrimTrailing and BlockEmailReply: each line of a line block loaded, changed and
// stored again through the line buffer.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t BlockTrimTrailing(WindowInfo* window);
int16_t BlockEmailReply(WindowInfo* window);
