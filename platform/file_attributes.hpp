// What the system tells of a file: its DOS attributes (read and changed), which file a name
// leads to, the stamp of its contents, and whether it is a device.
#pragma once

#include <cstdint>

// DOS attribute bits.
constexpr int16_t ATTR_READ_ONLY = 0x01; // no write permission bit set
constexpr int16_t ATTR_HIDDEN = 0x02;    // a name that begins with '.'
constexpr int16_t ATTR_SYSTEM = 0x04;    // never set: Linux has no such files
constexpr int16_t ATTR_DIRECTORY = 0x10;
constexpr int16_t ATTR_ARCHIVE = 0x20; // every regular file; clearing it is not kept

// Attributes of a file or directory (DOS 4300h): 0 or a DOS error. A missing name whose
// last part holds '*' or '?', or whose directory is missing, reports DOS_PATH_NOT_FOUND, so
// that callers treat it as a pattern and not as a new file.
int16_t read_file_attributes(const char* path, int16_t& attributes);
// DOS 4301h. Read-only maps to the write permission bits; the hidden and system bits must
// match what the name already shows (else DOS_ACCESS_DENIED); archive is not kept.
int16_t write_file_attributes(const char* path, int16_t attributes);

// True when both names lead to one existing file.
bool same_file(const char* a, const char* b);

// What identifies a file's contents on disk: which file it is, its size and when it last
// changed. Two stamps that differ mean that another program wrote or replaced the file.
struct FileStamp {
    uint64_t device;
    uint64_t inode;
    int64_t size;
    int64_t modified_ns;
    int16_t known; // 0 when the file was not there
};
bool same_stamp(const FileStamp& a, const FileStamp& b);
FileStamp stamp_of(const char* path); // known 0 when the file is missing
// A device or a socket: a name that can be written to but never loaded.
bool is_special_file(const char* path);
