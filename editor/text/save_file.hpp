// Saving a file under a name: the whole text written, and what a failed save met, for the
// command to tell the user.
#pragma once

#include <cstdint>

struct CopyTarget;
struct FileInfo;
struct LineNode;

enum SaveResult : int16_t {
    SAVED = 0,
    // A critical error: its dialog has spoken, nothing more is to be said.
    SAVE_FAILED = -1,
    // The name could not be written; kept_copy_name() tells where the whole text was kept.
    SAVE_NOT_WRITTEN = -2,
    // A file loaded in part changed on disk since: its unloaded rest is gone, nothing written.
    SAVE_PART_CHANGED = -3,
    // Written in part in place and not put back (a critical error may have come first): the
    // file is damaged, and kept_copy_name() tells where the whole text is (empty: nowhere).
    SAVE_DAMAGED = -4,
};

// Writes the whole file under `name`; a copy (a backup) is made as write_copy makes it. The
// line buffered is written from the line buffer when that holds it (write_lines).
[[nodiscard]] SaveResult save_file(FileInfo* file, const char* name,
                                   const CopyTarget* copy = nullptr,
                                   const LineNode* buffered = nullptr);
// Whether the file on disk is no longer as it was loaded or last saved.
bool changed_on_disk(const FileInfo* file);
