// Saving a file under a name, with its messages, and the write-protection question.
#pragma once

#include <cstdint>

struct CopyTarget;
struct FileInfo;
struct WindowInfo;

// Writes the whole file under `name` with the "Saving" note and the failure's warning; a
// copy (a backup) is made as write_copy makes it.
int16_t save_to_name(WindowInfo* window, const char* name, const CopyTarget* copy = nullptr);
int16_t confirm_read_only(const char* name, int row);
// Before a save over the file loaded: 0 when it is as loaded, or the user wants it
// overwritten all the same; -1 to leave it.
int16_t confirm_unchanged_on_disk(const FileInfo* file, int row);
