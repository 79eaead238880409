// SortBoxBlock: the lines of the box block's range sorted by the text in its columns.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileInfo;
struct LineNode;
struct WindowInfo;

struct SortKey {
    int begin; // the box's columns
    int end;
    int16_t direction;      // 1 ascending, 2 descending
    const uint8_t* weights; // one of the SortOrderTables
    // A UTF-8 file's key: its columns are cells and it compares characters, by code point
    // beyond ASCII (simply case-folded first when fold), by weights within it.
    bool utf8 = false;
    bool fold = false;
};

// Line x against the pivot p: negative, 0 or positive. In a UTF-8 key a character counts by
// the column it starts at.
int compare_keys(const SortKey& key, const char* x, int x_length, const char* p, int p_length);

// A line of the sorted range asked for by its place in the range (0 for the first), told
// with its node and the bytes of the range's lines above it.
struct SortedPlace {
    int32_t place;
    LineNode* line;
    int64_t offset;
};

// Sorts, stably, the count lines after `before` (the file's first count lines when it is
// null) by relinking them: their keys are sorted in an array of KEY_ENTRY_SIZE bytes a line,
// charged to far memory's budget, and the list is relinked once. When the budget has no room
// for the array, sort_lines_in_list does it. phase_two, when given, runs after the first
// phase. The places asked for (in rising order) are filled in. Returns the comparisons made.
constexpr size_t KEY_ENTRY_SIZE = 20;
int64_t sort_lines(FileInfo* file, LineNode* before, int32_t count, const SortKey& key,
                   void (*phase_two)() = nullptr, SortedPlace* places = nullptr,
                   int place_count = 0);
// The same order, needing no memory: a linked-list quicksort that leaves small parts, then
// one insertion sort over the range, which moves texts, lengths and dirty flags between nodes.
int64_t sort_lines_in_list(FileInfo* file, LineNode* before, int32_t count, const SortKey& key,
                           void (*phase_two)() = nullptr);

int16_t SortBoxBlock(WindowInfo* window);
