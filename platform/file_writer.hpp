// A file written whole: replaced safely through a temporary beside it, written in place where
// a rename would lose something, or appended to; and the editor's copies beside a file.
#pragma once

#include "platform/file_attributes.hpp"
#include "platform/file_errors.hpp"

#include <cstddef>
#include <cstdint>

constexpr int16_t WRITE_AGAIN = -2; // FileWriter::commit: write the whole file once more

namespace file_calls {
enum class BackupCopy;
}

// The private directory for copies that cannot be written beside their file
// ($XDG_STATE_HOME/kwe, else ~/.local/state/kwe, mode 0700), created when missing, with
// its trailing '/'. False when there is none.
bool state_directory(char* buffer, size_t buffer_size);
// For copies with nowhere else to go (no home folder): a folder of the editor's own in $TMPDIR
// (else /tmp), mode 0700 under a name nobody can have chosen, made at the first call, with
// its trailing '/'. False when none can be made.
bool private_temporary_directory(char* buffer, size_t buffer_size);
// Gives the complete copy a failed commit kept (FileWriter::kept_copy) the name `name`, in the
// same file system: true when done.
bool rename_kept_copy(const char* kept, const char* name);

// A file being written. Replacing a file writes a temporary file beside it (".NAME.kwe-XXXXXX"),
// which takes the file's place at commit only when every byte is written and synced; the
// file's permission bits, extended attributes (and owner, where allowed) are kept. Where a
// rename would break a hard link, lose the owner or the attributes, or the directory takes
// no new file, the complete copy is copied into the file in place, once the file's old bytes
// are copied aside and the room for the new ones is reserved (a backup that is a link of the
// file is first made a copy of its own); should that write fail, the old bytes are put back.
// Special files and appends are written in place. Symbolic links are followed and kept. A
// successful replacement removes stale temporaries an earlier save left behind.
//
// A copy (open_copy) is the editor's own file beside another: a backup or an emergency copy.
// It is always a new file that is renamed over the name itself, so a link planted there is
// replaced and never followed; it gets the original's permission bits.
// For a program that ends at once (an abort from inside the fault hook): a file being
// written in place gets its old bytes back where that can be done without asking, and the
// temporary files of the writers in progress are removed.
void remove_temporary_files();
// The file that remove_temporary_files found written in part and could not put back, or "".
const char* left_damaged();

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
    // Writes the first size bytes of the file open at `in` as copy_bytes does (reflink_only:
    // a reflink or nothing); false once anything failed.
    bool write_file_bytes(int in, int64_t size, bool reflink_only);
    // 0 or a DOS error; closes in every case. WRITE_AGAIN: the sync or the close failed and
    // the fault was answered with retry; the system may have dropped what it could not
    // write, so the caller writes everything again from open (the old file is intact).
    int16_t commit();
    void abandon(); // closes and removes the temporary file; the target is untouched
    // After a failed commit: whether the target was left written in part (a write in place
    // that failed, and whose old bytes could not be put back), and the complete copy kept
    // then (a hidden name beside the target or in the state directory), or empty.
    bool damaged() const { return m_damaged; }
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
    void settle_paused_backup(file_calls::BackupCopy how);

    static constexpr size_t BUFFER_SIZE = 1 << 16;
    static constexpr size_t WRITEBACK_STEP = 8 << 20;
    int m_fd = -1;
    bool m_failed = false;
    bool m_append = false;
    bool m_copy_in_place = false; // a hard link, a foreign owner, attributes: copy, no rename
    bool m_anonymous = false;     // the copy is a memory file with no name
    bool m_damaged = false;
    bool m_backup_paused = false; // a copy of the backup on a thread waits for this save
    uint64_t m_paused_device = 0; // of the file whose backup it is
    uint64_t m_paused_inode = 0;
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
