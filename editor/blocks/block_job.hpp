// What the block operations (FillBlock to SwapBlock) share between their common steps and
// the line, stream and box procedures.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;
struct WindowInfo;

struct BlockJob {
    int16_t command;
    FileInfo* block_file;
    WindowInfo* block_window;
    FileInfo* dest_file;
    WindowInfo* window; // the current window
    LineNode* dest;     // the destination line
    int32_t dest_number;
    int dest_col;
    int begin_col; // the block's columns; a one-line stream is a box of them
    int end_col;
    char fill;
    int32_t number;
    int32_t increment;
    bool right;
};

// DeleteBlock: the block window moves up with the lines below the deleted ones.
void lower_block_window(BlockJob& job, int32_t deleted);

// What a procedure returns when it refused before changing anything: the block stays as it
// was, marked, and the command fails.
constexpr int16_t REFUSED = -2;

