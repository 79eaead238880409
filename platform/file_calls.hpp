// What the file services share among their own files (no caller outside them uses it): a
// failed call offered to the fault hook, errno in DOS terms, and what a stat result says.
#pragma once

#include "platform/file_attributes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace file_calls {

// After a failed call: true when the fault hook asks for the call to be made again. A call on
// a descriptor names it, so that a character device is told from a file. errno is kept.
bool retry_after(int operation, const char* path, int fd = -1);
// The hook answered the last fault with anything but retry: the operation must make no
// further call (no fallback that would only ask again). A writer clears it as it starts.
bool fault_refused();
void clear_fault_refused();
// A stat that offers its faults to the hook.
int stat_retrying(const char* path, struct stat& st);
// errno as a DOS error; a device fault is a read (operation 0) or write fault.
int16_t dos_error(int error_number, int operation);

int16_t attributes_of(const char* name, const struct stat& st);
FileStamp stamp_from(const struct stat& st);

inline bool copy_string(char* destination, size_t size, const char* source) {
    size_t n = std::strlen(source);
    if (n >= size)
        return false;
    std::memcpy(destination, source, n + 1);
    return true;
}

} // namespace file_calls
