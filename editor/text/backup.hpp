// The ".bak" copy: the file's bytes as loaded, or the lines as stored at the file's first
// change.
#pragma once

#include "editor/text/save_file.hpp"

struct FileInfo;
struct WindowInfo;

// Whether the file's backup is to be made now: it is modified and not backed up yet. Whether
// backups are wanted at all (ModeSettings Backups) is the caller's to ask.
bool backup_due(const FileInfo* file);
// The backup due, made from the file on disk where that is still as loaded (backup_copy.hpp):
// true when that was done or a device fault there was answered, and the file is backed up or
// done without.
bool backup_from_disk(FileInfo* file);
// The backup due, written as a copy of the lines as stored: SAVED, or what the save met, and
// then the file is marked BACKUP_FAILED. A backup that cannot be made is done without: it
// never stops the edit that asked for it, nor a save, and it is not tried again.
[[nodiscard]] SaveResult backup_by_copy(WindowInfo* window);
// The backup due, from the disk where it can be, else from the lines; SAVED when none is due.
[[nodiscard]] SaveResult make_backup(WindowInfo* window);
void make_backup_name(FileInfo* file);
