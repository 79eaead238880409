// The entries of one listing: counted first, then filled into one array, then sorted.
#pragma once

#include <cstdint>

struct DirEntry {
    const char* name; // the whole name, a directory's with '/' appended
    int64_t size;     // 0 for a directory
};

// The entries and the names they point into, each in one allocation.
struct DirListing {
    DirEntry* entries = nullptr;
    char* names = nullptr;
    int32_t count = 0;
};

enum ListResult : int16_t { LISTED = 0, LIST_FAILED = -1, LIST_OUT_OF_MEMORY = -2 };

// Lists every entry pattern matches (hidden files, "." and ".." and directories included),
// sorted. The array is sized by the names the search read; one that vanishes before it is
// delivered is left out. LIST_FAILED when nothing matched or a device fault was answered
// with Quit.
ListResult list_entries(const char* pattern, DirListing& listing);
void free_listing(DirListing& listing);

// Ascending by name as unsigned bytes (case-sensitive): a directory's '/' sorts as itself.
void sort_entries(DirEntry* entries, int32_t n);
