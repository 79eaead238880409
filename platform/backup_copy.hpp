// The editor's backup of a file as it was loaded, made from the file's own bytes: a reflink
// where the file system offers one, else a copy; a big file is first a link of itself under
// the backup's name, which a thread then makes a copy of its own.
#pragma once

#include "platform/file_attributes.hpp"

#include <cstdint>

// From this size a copy is made on a thread, after a link: the first change does not wait.
constexpr int64_t BACKUP_ON_THREAD_FROM = 4 << 20;

constexpr int16_t BACKUP_MADE = 0;
constexpr int16_t BACKUP_NOT_MADE = -1; // make it from the lines instead
constexpr int16_t BACKUP_REFUSED = -2;  // a device fault was answered: the user has spoken

// Makes `path` (the backup's name) hold the bytes of `original`, which must still be as
// `expected` (as loaded), so that no program writing the file afterwards changes the backup.
// Like any copy it replaces whatever has the name, never following a planted link, and takes
// the original's permission bits. A reflink, or a copy of a file smaller than
// BACKUP_ON_THREAD_FROM, is made at once (and synced). A bigger file that a save will replace
// by rename is linked under the backup's name at once (which keeps the old text when the save
// replaces the file), and a thread copies its bytes into an unnamed file, which takes the
// backup's name once it is complete and the file was seen unchanged throughout; a program
// writing the file in place before that changes the backup with it. A save of the file waits
// for that thread, or stops it where the rename makes it needless. Any other big file is copied
// at once.
int16_t backup_as_loaded(const char* original, const FileStamp& expected, const char* path);
