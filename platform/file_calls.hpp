// What the file services share among their own files (no caller outside them uses it): a
// failed call offered to the fault hook, errno in DOS terms, and what a stat result says.
#pragma once

#include "platform/file_attributes.hpp"

#include <atomic>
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

// How a copy on a thread is told to go on (COPY_RUN), wait (COPY_PAUSED) or give up.
enum CopyState : int { COPY_RUN, COPY_PAUSED, COPY_STOP };
// Copies the first `size` bytes of the file open at `in` into the empty file open at `out`:
// a reflink where the file system offers one, else in the kernel, else by hand, from offset 0
// whatever the positions. Asks nothing of the fault hook. With `state`, it looks at that
// between steps: it waits while paused, and gives up once stopped. False on any failure (a
// read or write error, a file shorter than `size`) or stop.
bool copy_bytes(int in, int out, int64_t size, const std::atomic<int>* state = nullptr);

// The backup `path` as a second link of `original`, made only where that is still as
// `expected` and a save will replace it by rename, so that the link keeps the old text. It
// replaces whatever has the name, never following a planted link. 0, or -1 when no link was
// made.
int16_t link_backup(const char* original, const FileStamp& expected, const char* path);
// What a save of the file (device, inode), whose backup the editor names `backup`,
// does to a thread still making that backup a copy of its own: WAIT for it before the file is
// written in place (which would change a link); PAUSE it while the file is written into a new
// copy, which the disk then serves alone; RESUME it when that save failed; STOP it, its copy
// dropped, once the new copy replaced the file by rename, which leaves the old file to the link
// alone.
enum class BackupCopy { WAIT, PAUSE, RESUME, STOP };
void settle_backup_copy(const char* backup, uint64_t device, uint64_t inode, BackupCopy how);

inline bool copy_string(char* destination, size_t size, const char* source) {
    size_t n = std::strlen(source);
    if (n >= size)
        return false;
    std::memcpy(destination, source, n + 1);
    return true;
}

} // namespace file_calls
