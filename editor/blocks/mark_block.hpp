// Marking a block (MarkBox, MarkLine, MarkStream share one handler) and UnMarkBlock.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

// The marking rule: file's block begins at, or is extended to, line `line` and column
// `column` as a block of `kind`, which it takes.
void extend_block(FileInfo& file, int16_t kind, int32_t line, int16_t column);

int16_t MarkBlock(WindowInfo* window);
int16_t UnMarkBlock(WindowInfo* window);
