// Loading a file into a LineList: text lines or fixed-length binary records.
#pragma once

#include <cstdint>

struct FileInfo;

// What a load has to tell the user beside its result; the command shows it.
enum class LoadNote : int16_t {
    NONE,
    NOT_LOADED, // the file cannot be opened (or a sentinel had no memory)
    DEVICE,     // the name is a device, not a file
    READ_ERROR, // a read failed, or a critical error met the reading
    TOO_BIG,    // memory ran out: the lines read so far are kept
    STOPPED,    // the break key stopped the load: the lines read so far are kept
    DIRECTORY,  // the name is a directory
    CHANGED,    // another program wrote the file while it loaded, twice: its lines may mix
};

// 0 loaded, 1 loaded in part (memory ran out, or the break key), -1 not loaded. mode is 5 text
// or 4 binary; for text it receives the line-end mode found. `note`, where given, receives
// what is to be told.
[[nodiscard]] int16_t load_file(const char* name, FileInfo* file, int16_t& mode,
                                int16_t record_length, LoadNote* note = nullptr);
