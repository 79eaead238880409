// The line writer: a file's lines, or a marked block, written in the file's line-end mode.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;

// kind 0: lines from_line..to_line of file; 1 box, 2 line, 3 stream: the marked block.
// Replacing a file never loses it: the old file stays whole until the new one is complete.
// The line buffer is left as it is.
int16_t write_lines(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                    int32_t to_line, int16_t kind);
// The same, taking the text of `buffered` from the line buffer when it holds that line.
int16_t write_lines_from(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                         int32_t to_line, int16_t kind, const LineNode* buffered);
