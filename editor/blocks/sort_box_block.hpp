// SortBoxBlock: the lines of the box block's range sorted by the text in its columns.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;
struct WindowInfo;

struct SortKey {
    int begin; // the box's columns
    int end;
    int16_t direction;      // 1 ascending, 2 descending
    const uint8_t* weights; // one of the SortOrderTables
};

// Line x against the pivot p: negative, 0 or positive.
int compare_keys(const SortKey& key, const char* x, int x_length, const char* p, int p_length);

// Sorts, stably, the count lines after `before` (the file's first count lines when it is
// null) by relinking them and moving their texts; phase_two, when given, runs between the
// quicksort and the insertion sort. Returns the comparisons made.
int64_t sort_lines(FileInfo* file, LineNode* before, int32_t count, const SortKey& key,
                   void (*phase_two)() = nullptr);

int16_t SortBoxBlock(WindowInfo* window);
