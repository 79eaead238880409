// Files by name at the editor level: directory searches and the current directory, giving up
// after a critical error, and the parts of a name that the editor looks at.
#include "editor/text/directory_search.hpp"

#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/files.hpp"

#include <cstring>

// Wraps the platform's directory calls so that none starts once critical_error.failed is -1, and
// one during which the flag gets set also returns -1. The searches otherwise pass the platform's
// result through. The assertion ties FOUND_NAME, where callers read the name, to the platform's
// own offset.
static_assert(FOUND_NAME == FIND_NAME_OFFSET);

namespace {
int16_t after_call(int16_t result) {
    return critical_error.failed == -1 ? -1 : result;
}
} // namespace

int16_t find_first(char* buffer, const char* pattern, int16_t attributes) {
    if (critical_error.failed == -1)
        return -1;
    return after_call(search_first(buffer, FIND_DATA_SIZE, pattern, attributes));
}

int16_t find_next(char* buffer) {
    if (critical_error.failed == -1)
        return -1;
    return after_call(search_next(buffer, FIND_DATA_SIZE));
}

int16_t get_current_directory(int16_t drive, char* buffer, int buffer_size) {
    if (critical_error.failed == -1 || drive != 0 || buffer_size <= 0)
        return -1;
    // The platform's error code is not kept: any failure comes back as -1.
    return current_directory(buffer, static_cast<size_t>(buffer_size)) == 0 ? after_call(0) : -1;
}

int16_t change_directory(const char* path) {
    if (critical_error.failed == -1)
        return -1;
    return set_current_directory(path) == 0 ? after_call(0) : -1;
}

const char* file_extension(const char* name) {
    const char* slash = std::strrchr(name, '/');
    const char* base = slash == nullptr ? name : slash + 1;
    const char* dot = std::strrchr(base, '.');
    return dot == nullptr || dot == base ? nullptr : dot;
}
