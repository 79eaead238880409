// The entries of one listing: counted first, then filled into one array, then sorted.
#include "editor/dirlist/dir_entries.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/directory_search.hpp"
#include "platform/far_memory.hpp"
#include "platform/files.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr int16_t ALL_ENTRIES = 0x37; // read-only, hidden, system, directory, archive

char found[FIND_DATA_SIZE];

bool is_directory_found() {
    return (found[21] & ATTR_DIRECTORY) != 0;
}

// Counts the matches and the bytes their names need (a '/' and the terminator each).
bool count_matches(const char* pattern, int32_t& count, size_t& name_bytes) {
    count = 0;
    name_bytes = 0;
    int16_t result = find_first(found, pattern, ALL_ENTRIES);
    while (result == 0 && count < INT32_MAX) {
        ++count;
        name_bytes += std::strlen(found + FOUND_NAME) + 2;
        result = find_next(found);
    }
    end_search(found);
    return result != -1 && count > 0;
}

void fill(const char* pattern, DirListing& listing, int32_t count, size_t name_bytes) {
    char* next = listing.names;
    char* end = listing.names + name_bytes;
    int16_t result = find_first(found, pattern, ALL_ENTRIES);
    while (result == 0 && listing.count < count) {
        const char* name = found + FOUND_NAME;
        size_t length = std::strlen(name);
        bool directory = is_directory_found();
        if (length + 2 > static_cast<size_t>(end - next))
            break;
        std::memcpy(next, name, length);
        if (directory)
            next[length++] = '/';
        next[length] = '\0';
        DirEntry& entry = listing.entries[listing.count++];
        entry.name = next;
        entry.size = directory ? 0 : static_cast<int64_t>(found_size(found));
        next += length + 1;
        result = find_next(found);
    }
    end_search(found);
}
} // namespace

ListResult list_entries(const char* pattern, DirListing& listing) {
    free_listing(listing);
    int32_t count;
    size_t name_bytes;
    if (!count_matches(pattern, count, name_bytes))
        return LIST_FAILED;
    int16_t status = 0;
    listing.entries = static_cast<DirEntry*>(far_alloc(sizeof(DirEntry) * count, status));
    listing.names = static_cast<char*>(far_alloc(name_bytes, status));
    if (status != 0) {
        free_listing(listing);
        return LIST_OUT_OF_MEMORY;
    }
    fill(pattern, listing, count, name_bytes);
    if (listing.count == 0) {
        free_listing(listing);
        return LIST_FAILED;
    }
    sort_entries(listing.entries, listing.count);
    return LISTED;
}

void free_listing(DirListing& listing) {
    far_free(listing.entries);
    far_free(listing.names);
    listing = DirListing{};
}

void sort_entries(DirEntry* entries, int32_t n) {
    // strcmp compares as unsigned bytes; names in one directory are unique.
    std::sort(entries, entries + std::max(n, 0),
              [](const DirEntry& a, const DirEntry& b) { return std::strcmp(a.name, b.name) < 0; });
}
