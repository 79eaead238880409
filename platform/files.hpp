// Files and directories: the DOS file services the editor expects, over Linux system calls.
#pragma once

#include <cstddef>
#include <cstdint>

// DOS attribute bits.
constexpr int16_t ATTR_READ_ONLY = 0x01; // no write permission bit set
constexpr int16_t ATTR_HIDDEN = 0x02;    // a name that begins with '.'
constexpr int16_t ATTR_SYSTEM = 0x04;    // never set: Linux has no such files
constexpr int16_t ATTR_DIRECTORY = 0x10;
constexpr int16_t ATTR_ARCHIVE = 0x20; // every regular file; clearing it is not kept

// DOS error codes the file services return (0 is success).
constexpr int16_t DOS_FILE_NOT_FOUND = 2;
constexpr int16_t DOS_PATH_NOT_FOUND = 3;
constexpr int16_t DOS_ACCESS_DENIED = 5;
constexpr int16_t DOS_NO_MORE_FILES = 18;
constexpr int16_t DOS_WRITE_FAULT = 29;
constexpr int16_t DOS_READ_FAULT = 30;
constexpr int16_t DOS_GENERAL_FAILURE = 31;

// Device faults (EIO, EROFS, ENXIO, ENOMEDIUM and kin) are offered to this hook, which
// answers like the DOS critical-error handler: 1 retries the call, anything else fails it.
// Without a hook a device fault is an ordinary failure.
using DeviceFaultHook = int (*)(int error_number, int operation); // operation 0 read, 1 write
void set_device_fault_hook(DeviceFaultHook hook);
// Offers a fault of a device other than a file to the hook: true when it asks for a retry.
bool offer_device_fault(int error_number, int operation);
// True when both names lead to one existing file.
bool same_file(const char* a, const char* b);

// Attributes of a file or directory (DOS 4300h): 0 or a DOS error. A missing name whose
// last part holds '*' or '?', or whose directory is missing, reports DOS_PATH_NOT_FOUND, so
// that callers treat it as a pattern and not as a new file.
int16_t read_file_attributes(const char* path, int16_t& attributes);
// DOS 4301h. Read-only maps to the write permission bits; the hidden and system bits must
// match what the name already shows (else DOS_ACCESS_DENIED); archive is not kept.
int16_t write_file_attributes(const char* path, int16_t attributes);

// DOS 4Eh/4Fh over a directory, with DOS wild-card meaning: '?' is one character, '*' any
// run, "*.*" every name, "NAME.*" also NAME; case-sensitive. attributes selects hidden (2)
// and directory (10h) entries besides the normal ones. The buffer is the DOS transfer
// area: byte 21 attribute, 22 time, 24 date, 26 size (little-endian), the name from byte 30,
// cut to fit buffer_size. Names are returned sorted. 0 found, else a DOS error.
constexpr int FIND_NAME_OFFSET = 30;
int16_t search_first(char* buffer, size_t buffer_size, const char* pattern, int16_t attributes);
int16_t search_next(char* buffer, size_t buffer_size);
bool wildcard_match(const char* pattern, const char* name);

int16_t current_directory(char* buffer, size_t buffer_size); // 0 or a DOS error
int16_t set_current_directory(const char* path);             // 0 or a DOS error

// A file read from the start in blocks. Directories cannot be opened.
class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader() { close(); }

    int16_t open(const char* path); // 0 or a DOS error
    // Bytes read (0 at the end), or -1 on an error. Reads until size bytes or the end.
    long read(char* buffer, size_t size);
    bool seek(int64_t offset); // from the start
    void close();

private:
    int m_fd = -1;
};

// A file being written. Replacing a file writes a temporary file beside it, which takes the
// file's place at commit only when every byte is written and synced; the file's permission
// bits (and owner, where allowed) are kept. Where a rename would break a hard link or lose
// the owner, the complete temporary copy is then copied into the file in place; special
// files and appends are written in place. Symbolic links are followed and kept.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter() { abandon(); }

    // 0 or a DOS error. With replace_only the file is never written in place for want of room
    // for the temporary: such an open fails with DOS_ACCESS_DENIED.
    int16_t open(const char* path, bool append, bool replace_only = false);
    bool write(const void* data, size_t size); // false once anything failed
    int16_t commit();                          // 0 or a DOS error; closes in every case
    void abandon(); // closes and removes the temporary file; the target is untouched

private:
    bool flush_buffer();
    void start_writeback();

    static constexpr size_t BUFFER_SIZE = 1 << 16;
    int m_fd = -1;
    bool m_failed = false;
    bool m_copy_in_place = false; // a hard link or a foreign owner: copy, do not rename
    int16_t m_error = 0;
    int64_t m_append_from = -1; // an append's old length, restored when it fails
    size_t m_used = 0;
    int64_t m_written = 0; // bytes handed to the system
    int64_t m_started = 0; // bytes whose writing to disk was started
    char m_target[4096 + 1] = {};
    char m_temporary[4096 + 1] = {}; // empty when writing in place
    char m_buffer[BUFFER_SIZE];
};
