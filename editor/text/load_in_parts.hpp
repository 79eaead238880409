// Loading a big file read whole on several threads at once.
#pragma once

#include "editor/state/records.hpp"
#include "platform/files.hpp"
#include "platform/utf8.hpp"

#include <cstddef>
#include <cstdint>

// Worth it from this size on.
constexpr size_t LOAD_IN_PARTS_FROM = 8 << 20;

struct LoadedParts {
    size_t rest = 0;  // where the unfinished line or record begins in the block
    size_t texts = 0; // lines whose text is a part of the block
    Utf8Check utf8;   // of the block's bytes, for text lines
};

// Reads the first `size` bytes of reader's regular file into `block` (a shared block of that
// size) and makes its lines (records of `record` bytes; 0: text lines, with CR LF setting
// mode) before file's end-of-file sentinel, each keeping its text in the block, charged to the
// budget; the file then stands at `size`. Exactly the lines a load one step at a time makes.
// False, with nothing changed, when it cannot be done at once: too few cores, a part not in
// the system's memory (a file not read lately), a failed or short read, too small a budget. The
// caller then loads the file from its start as always.
[[nodiscard]] bool load_in_parts(FileInfo* file, FileReader& reader, char* block, size_t size,
                                 size_t record, int16_t& mode, LoadedParts& loaded);
