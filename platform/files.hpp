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
constexpr int16_t WRITE_AGAIN = -2; // FileWriter::commit: write the whole file once more

// Device faults are offered to this hook, which answers like the DOS critical-error
// handler: 1 retries the call, anything else fails it, and then the operation makes no
// further call. path names the file, directory or device of the failing call; operation is
// 0 read, 1 write. Without a hook a device fault is an ordinary failure.
using DeviceFaultHook = int (*)(int error_number, int operation, const char* path);
void set_device_fault_hook(DeviceFaultHook hook);
// EIO, EROFS, ENXIO, ENODEV, ENOMEDIUM, EMEDIUMTYPE and ETXTBSY anywhere; on a character
// device also ENOSPC, EACCES and EPERM (on a file of a file system these stay ordinary
// failures: a full disk, a permission).
bool is_device_fault(int error_number, bool character_device);

// What a fault's path is, for the critical-error dialog: a character device, with its file
// name cut to 8, or a file of a file system, with the mount point that holds it (from
// /proc/self/mountinfo; empty when unknown). Never asks the fault hook.
struct DeviceFacts {
    bool character_device;
    char name[9];
    char mount_point[256];
};
void device_facts(const char* path, DeviceFacts& facts);

// The name the printer's faults are offered to the hook under.
constexpr char PRINTER_NAME[] = "PRN";
// Offers a fault of the printer to the hook: true when it asks for a retry.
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
// cut to fit buffer_size. Names are returned sorted. 0 found, else a DOS error. Bytes 13
// to 20 (reserved by DOS) hold the whole size, which the field at 26 cuts at 4 GiB.
constexpr int FIND_NAME_OFFSET = 30;
int16_t search_first(char* buffer, size_t buffer_size, const char* pattern, int16_t attributes);
int16_t search_next(char* buffer, size_t buffer_size);
// The size of the entry last found into buffer, not cut.
uint64_t found_size(const char* buffer);
// After search_first: how many names the search holds in all (the first included; names
// that vanish meanwhile are skipped, so fewer may come) and the bytes of those names.
int64_t search_size(const char* buffer, size_t& name_bytes);
// Ends a search that was not run to its end, freeing what it holds.
void end_search(const char* buffer);
bool wildcard_match(const char* pattern, const char* name);

int16_t current_directory(char* buffer, size_t buffer_size); // 0 or a DOS error
int16_t set_current_directory(const char* path);             // 0 or a DOS error
// The current directory held open, so that return_to_directory finds it even when its path
// no longer resolves: a handle, or -1. return_to_directory gives 0 or a DOS error and
// releases the handle in every case.
int hold_current_directory();
int16_t return_to_directory(int handle);
void release_directory(int handle);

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

// The private directory for copies that cannot be written beside their file
// ($XDG_STATE_HOME/kwe, else ~/.local/state/kwe, mode 0700), created when missing, with
// its trailing '/'. False when there is none.
bool state_directory(char* buffer, size_t buffer_size);

// A file read from the start in blocks. Directories, devices and sockets cannot be opened;
// a FIFO can, and its reads never wait long for a writer.
constexpr long READ_WAITING = -2; // a FIFO had nothing to read yet: ask again
class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader() { close(); }

    int16_t open(const char* path); // 0 or a DOS error
    // Bytes read (0 at the end), or -1 on an error. Reads until size bytes or the end; from
    // a FIFO, what came within a short wait, or READ_WAITING when nothing did.
    long read(char* buffer, size_t size);
    // For threads that read parts of a regular file at once: reads size bytes from offset
    // without moving the file's position, retrying nothing and reporting nothing, and only
    // what the system holds in memory already (a file not read lately is better read in
    // order, as the disk serves it best). The bytes read: fewer than size at the end of the
    // file, on an error, or where the system would have to wait for the disk.
    size_t read_cached_at(char* buffer, size_t size, int64_t offset) const;
    bool seek(int64_t offset); // from the start
    // The size of a regular file as it stands now, or -1 (another kind of file, or unknown).
    int64_t size() const;
    void close();
    bool is_fifo() const { return m_fifo; }
    FileStamp stamp() const; // of the file opened

private:
    int m_fd = -1;
    bool m_fifo = false;
    char m_path[4096 + 1] = {};
};

// A file being written. Replacing a file writes a temporary file beside it (".NAME.kwe-XXXXXX"),
// which takes the file's place at commit only when every byte is written and synced; the
// file's permission bits, extended attributes (and owner, where allowed) are kept. Where a
// rename would break a hard link, lose the owner or the attributes, or the directory takes
// no new file, the complete copy is copied into the file in place, once the room for it is
// reserved (a backup that is a link of the file is first made a copy of its own); special
// files and appends are written in place. Symbolic links are followed and
// kept. A successful replacement removes stale temporaries an earlier save left behind.
//
// A copy (open_copy) is the editor's own file beside another: a backup or an emergency copy.
// It is always a new file that is renamed over the name itself, so a link planted there is
// replaced and never followed; it gets the original's permission bits.
// A backup that costs no copy: the file itself under the backup's name `path` too, by a hard
// link, made only where it is still as `expected` (as loaded) and a save will replace it by
// rename, so that the link keeps the old text. Like a copy it replaces whatever has the name,
// never following a planted link. 0, or -1 when no link was made (make a copy instead).
int16_t link_backup(const char* original, const FileStamp& expected, const char* path);

// For a program that ends at once: removes the temporary files of the writers in progress.
void remove_temporary_files();

class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter() { abandon(); }

    // 0 or a DOS error. With replace_only the file is never written in place for want of room
    // for the temporary: such an open fails with DOS_ACCESS_DENIED.
    // backup: the name of the editor's backup of the file; where it is a link of the file,
    // that link does not keep the file from being replaced (the backup keeps the old text).
    int16_t open(const char* path, bool append, bool replace_only = false,
                 const char* backup = nullptr);
    // original: the file whose permission bits the copy takes (null: a new file's); a
    // private copy gets no more than 0600.
    int16_t open_copy(const char* path, const char* original, bool private_copy);
    bool write(const void* data, size_t size); // false once anything failed
    // 0 or a DOS error; closes in every case. WRITE_AGAIN: the sync or the close failed and
    // the fault was answered with retry; the system may have dropped what it could not
    // write, so the caller writes everything again from open (the old file is intact).
    int16_t commit();
    void abandon(); // closes and removes the temporary file; the target is untouched
    // After a failed commit that may have cut the target short: the complete copy kept, or
    // empty when none could be kept.
    const char* kept_copy() const { return m_kept; }

private:
    bool start(const char* path);
    int16_t open_temporary(const char* directory, size_t directory_length, const char* base);
    int16_t open_elsewhere();
    int16_t copy_in_place();
    bool flush_buffer();
    const char* written_path() const;
    void start_writeback();
    void keep_backup_apart();

    static constexpr size_t BUFFER_SIZE = 1 << 16;
    static constexpr size_t WRITEBACK_STEP = 8 << 20;
    int m_fd = -1;
    bool m_failed = false;
    bool m_append = false;
    bool m_copy_in_place = false; // a hard link, a foreign owner, attributes: copy, no rename
    bool m_anonymous = false;     // the copy is a memory file with no name
    int16_t m_error = 0;
    int64_t m_append_from = -1; // an append's old length, restored when it fails
    size_t m_used = 0;
    int64_t m_written = 0; // bytes handed to the system
    int64_t m_started = 0; // bytes whose writing to disk was started
    char m_target[4096 + 1] = {};
    char m_temporary[4096 + 1] = {}; // empty when writing in place
    char m_kept[4096 + 1] = {};
    char m_backup[4096 + 1] = {};
    char m_buffer[BUFFER_SIZE];
};
