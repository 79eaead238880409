// The per-file undo stack of removed lines, newest first.
#pragma once

#include <cstdint>

struct FileInfo;

// no_line_end: the line was a piece of a longer file line (LineNode no_line_end), which it is
// again when it is taken back.
void push_undo(FileInfo* file, const char* text, int16_t length, int16_t no_line_end = 0);
