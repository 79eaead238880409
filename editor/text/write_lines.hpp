// The line writer: a file's lines, or a marked block, written in the file's line-end mode.
#pragma once

#include <cstdint>

struct FileInfo;
struct LineNode;

// kind 0: lines from_line..to_line of file; 1 box, 2 line, 3 stream: the marked block.
// Replacing a file never loses it: the old file stays whole until the new one is complete.
// The line buffer is left as it is; the line buffered, when the buffer holds it, is written
// from there (an edit that memory refused to store).
[[nodiscard]] int16_t write_lines(const char* name, int16_t append, FileInfo* file,
                                  int32_t from_line, int32_t to_line, int16_t kind,
                                  const LineNode* buffered = nullptr);

// A copy of a whole file that the user did not name: a backup or an emergency copy. It is
// made as a new file that replaces whatever has the name (a planted link is not followed),
// with the permission bits of `original`.
struct CopyTarget {
    const char* original;     // null: the bits of a new file
    bool private_copy;        // no more than 0600
    bool emergency;           // of a file loaded in part that changed on disk, write what is loaded
    const LineNode* buffered; // this line's text is taken from the line buffer when it holds it
};
[[nodiscard]] int16_t write_copy(const char* name, FileInfo* file, const CopyTarget& copy);

// After a write that failed: the complete copy kept (empty when none), and whether the target
// was left damaged (written in part in place, its old bytes not put back). The complete copy
// of a damaged file is its spare copy, NAME.save or in a private folder (spare_copy.hpp).
const char* kept_copy_name();
bool write_damaged_target();
