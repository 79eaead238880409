// The entries of one listing: counted first, then filled into one array, then sorted.
#include "editor/dirlist/dir_entries.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/directory_search.hpp"
#include "platform/directories.hpp"
#include "platform/far_memory.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr int16_t ALL_ENTRIES = 0x37; // read-only, hidden, system, directory, archive

char found[FIND_DATA_SIZE];

bool is_directory_found() {
    return (found[21] & ATTR_DIRECTORY) != 0;
}

// The search as it started: the first entry found, the count and the bytes of the names,
// each with room for a '/' and the terminator. false when nothing matched.
bool start_search(const char* pattern, int32_t& count, size_t& name_bytes) {
    if (find_first(found, pattern, ALL_ENTRIES) != 0) {
        end_search(found);
        return false;
    }
    int64_t size = search_size(found, name_bytes);
    count = static_cast<int32_t>(size < INT32_MAX ? size : INT32_MAX);
    name_bytes += 2 * static_cast<size_t>(count);
    return true;
}

// Takes the entries from the search under way, the first one already found.
void fill(DirListing& listing, int32_t count, size_t name_bytes) {
    char* next = listing.names;
    char* end = listing.names + name_bytes;
    int16_t result = 0;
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
    if (!start_search(pattern, count, name_bytes))
        return LIST_FAILED;
    int16_t status = 0;
    listing.entries = static_cast<DirEntry*>(far_alloc(sizeof(DirEntry) * count, status));
    listing.names = static_cast<char*>(far_alloc(name_bytes, status));
    if (status != 0) {
        end_search(found);
        free_listing(listing);
        return LIST_OUT_OF_MEMORY;
    }
    fill(listing, count, name_bytes);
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
