// The marked block as every block command finds it: resolved to its nodes, its window, and
// the windows of a file put back on their line numbers after its lines were relinked.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineCursor;
struct LineNode;
struct WindowInfo;

// Finds block_start and block_end again from the line numbers, lowering block_end_line to
// the file's end. 0 with a block, -1 (and the block forgotten) without one or when it
// begins beyond the end of its file.
int16_t resolve_block();
// The first window on the marked file, or null.
WindowInfo* block_window();
// Every window on file keeps its line number (limited to 1..max(1, line_count)), is put
// back on the node of that number with its offset recomputed, and keeps its cursor row
// within what line 1 allows; the file is repainted.
void replace_windows(FileInfo* file);
// The same for one window, put on the line of cursor.
void replace_window(WindowInfo* w, const LineCursor& cursor);
// The text of a line as the block commands see it: expanded when tabs are inflated.
struct LineText {
    const char* text;
    int length;
};
LineText block_text(const LineNode* line);

// Frees count lines from first on, with their texts.
void free_lines(LineNode* first, int32_t count);
// Copies of the count lines from first on, flagged dirty, each cut from a longer file line
// as its original was (no_line_end), as a chain of their own (head to tail); fewer when memory
// ran out, after the warning "Out of memory".
int32_t copy_lines(const WindowInfo* window, LineNode* first, int32_t count, LineNode*& head,
                   LineNode*& tail);

// Asks change about each line of the block, from the first, until a store fails or the
// break key comes: change loads the line and leaves its new text in the line buffer, and
// answers whether to store it (through work, a copy of the block window). The buffer is
// left unloaded; changed tells whether a line was stored. The result of the last store.
int16_t store_each_line(WindowInfo& work, bool (*change)(LineNode* line), bool& changed);
