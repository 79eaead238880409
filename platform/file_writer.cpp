// Writing files whole: the safe replacement through a temporary beside the file, writing in
// place where a rename would lose something, appends, and the editor's copies and backups.
#include "platform/file_writer.hpp"

#include "platform/file_calls.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using file_calls::clear_fault_refused;
using file_calls::copy_string;
using file_calls::dos_error;
using file_calls::fault_refused;
using file_calls::retry_after;
using file_calls::stamp_from;
using file_calls::stat_retrying;

namespace {
// The temporary files of the writers in progress, for remove_temporary_files.
const char* live_temporaries[8] = {};

void track_temporary(const char* name, bool live) {
    for (const char*& entry : live_temporaries)
        if (live ? entry == nullptr : entry == name) {
            entry = live ? name : nullptr;
            return;
        }
}

constexpr char TEMPORARY_TAG[] = ".kwe-";
constexpr size_t TEMPORARY_SUFFIX = 6;  // mkostemp's XXXXXX
constexpr time_t STALE_AFTER = 10 * 60; // seconds: a save that old is not running any more

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

size_t directory_length_of(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// ".NAME.kwe-": the start of every temporary name a save of NAME uses.
std::string temporary_prefix(const char* base) {
    return std::strlen(base) <= 200 ? std::string(".") + base + TEMPORARY_TAG
                                    : std::string(TEMPORARY_TAG);
}

// Temporaries of the same file left by a save that was killed.
void remove_stale_temporaries(const char* target) {
    size_t directory_length = directory_length_of(target);
    std::string directory(target, directory_length);
    std::string prefix = temporary_prefix(target + directory_length);
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return;
    time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strlen(name) != prefix.size() + TEMPORARY_SUFFIX ||
            std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        std::string path = directory + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < now - STALE_AFTER)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Gives fd the extended attributes of the file at `from`; false when one could not be.
bool copy_extended_attributes(const char* from, int fd) {
    ssize_t size = ::listxattr(from, nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP;
    std::vector<char> names(static_cast<size_t>(size));
    size = ::listxattr(from, names.data(), names.size());
    if (size < 0)
        return false;
    std::vector<char> value;
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
        const char* name = &names[static_cast<size_t>(at)];
        ssize_t length = ::getxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        value.resize(static_cast<size_t>(length) + 1);
        length = ::getxattr(from, name, value.data(), value.size());
        if (length < 0 || ::fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0) != 0)
            return false;
    }
    return true;
}

// mkdir -p with mode 0700 for what it creates.
bool make_directories(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Offers its faults to the hook; `reached`, where given, counts the bytes written.
bool write_all(int fd, const char* data, size_t size, const char* path,
               int64_t* reached = nullptr) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || retry_after(1, path, fd))
                continue;
            return false;
        }
        if (reached != nullptr)
            *reached += n;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A write that asks nothing: for putting things back once the user has answered.
bool write_quietly(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

enum class Synced { YES, NO, WRITE_AGAIN };

// After a failed fsync the system may have dropped the pages it could not write, so that a
// second fsync succeeds with the data lost: a retry there must write everything again, which
// whole_again allows (else the sync is tried again).
Synced sync_file(int fd, const char* path, bool whole_again) {
    while (::fsync(fd) != 0) {
        struct stat st;
        bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (!regular && (errno == EINVAL || errno == EROFS))
            return Synced::YES; // a device or pipe that cannot be synced
        if (errno == EINTR)
            continue;
        if (!retry_after(1, path, fd))
            return Synced::NO;
        if (whole_again)
            return Synced::WRITE_AGAIN;
    }
    return Synced::YES;
}

// A name the editor's own backup of the file st describes has: a link of that file under
// this name is not one of the links a save must keep.
bool is_backup_link(const char* backup, const struct stat& st) {
    struct stat link;
    return backup != nullptr && backup[0] != '\0' && ::lstat(backup, &link) == 0 &&
           S_ISREG(link.st_mode) && link.st_dev == st.st_dev && link.st_ino == st.st_ino;
}

// The links the file st describes may have and still be replaced by rename: its own, and
// the editor's backup of it, which keeps the old text.
nlink_t links_of_its_own(const char* backup, const struct stat& st) {
    return is_backup_link(backup, st) ? 2 : 1;
}

// A copy never replaces a directory, nor a read-only file of its name.
bool copy_refused(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0 &&
           (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0));
}

// Whether FileWriter::open would replace the regular file st describes by rename, as far as
// can be told without writing: a writable file with no other link than its backup, the
// editor's owner and group, no extended attributes to carry over, in a directory that takes
// new files.
bool replaced_by_rename(const char* resolved, const struct stat& st, const char* backup) {
    if (!S_ISREG(st.st_mode) || st.st_nlink > links_of_its_own(backup, st) ||
        (st.st_mode & 0222) == 0 || st.st_uid != ::geteuid() || st.st_gid != ::getegid() ||
        ::access(resolved, W_OK) != 0)
        return false;
    std::string directory(resolved, directory_length_of(resolved));
    if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0)
        return false;
    ssize_t attributes = ::listxattr(resolved, nullptr, 0);
    return attributes == 0 || (attributes < 0 && errno == ENOTSUP);
}

// Six characters for a temporary name, as mkostemp would choose them.
std::string random_suffix() {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^
               static_cast<uint64_t>(::getpid());
    }
    std::string suffix;
    for (size_t i = 0; i < TEMPORARY_SUFFIX; ++i, bits /= sizeof LETTERS - 1)
        suffix += LETTERS[bits % (sizeof LETTERS - 1)];
    return suffix;
}

// The bytes the copies move from one file into another go through here.
char copy_block[1 << 16];

// Reads in to its end, a block at a time, handing put the length of each block read into
// copy_block. False on a read error or when put refuses.
template <typename Put> bool copy_out(int in, Put put) {
    for (;;) {
        ssize_t n = ::read(in, copy_block, sizeof copy_block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!put(static_cast<size_t>(n)))
            return false;
    }
}

// What a write in place under way needs to put the old bytes back, even from an abort in
// the middle of it (which comes from inside the fault hook): the target, a copy of its old
// bytes made before the first byte was written, its old size and times, and how far the
// bytes written reach.
struct InPlace {
    const char* target = nullptr; // null: none under way
    int reserve = -1;             // the old bytes; -1: no copy could be made
    struct stat old = {};
    int64_t reached = 0;
};
InPlace in_place;
char left_damaged_path[4096 + 1];

// The old bytes of the file open at `in`, copied into an unnamed file in `directory` (else
// into memory) before the file is written in place; -1 when no copy could be made.
int reserve_old_bytes(int in, int64_t size, const std::string& directory) {
    int reserve = -1;
    if (!directory.empty())
        reserve = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (reserve < 0)
        reserve = ::memfd_create("kwe-old", MFD_CLOEXEC);
    if (reserve >= 0 && !file_calls::copy_bytes(in, reserve, size)) {
        ::close(reserve);
        reserve = -1;
    }
    return reserve;
}

// Writes the old bytes back wherever the write in place may have changed them, with the old
// size and times, so that the file is as it was, stamp and all. Nothing is asked: the user
// has answered. True when that is done and synced.
bool put_back(const InPlace& write) {
    int64_t changed = std::min<int64_t>(write.reached, write.old.st_size);
    if (changed > 0 && write.reserve < 0)
        return false;
    int out = ::open(write.target, O_WRONLY | O_CLOEXEC);
    if (out < 0)
        return false;
    bool ok = true;
    for (int64_t at = 0; ok && at < changed;) {
        size_t step = static_cast<size_t>(std::min<int64_t>(changed - at, sizeof copy_block));
        ssize_t n = ::pread(write.reserve, copy_block, step, at);
        ok = n > 0 && write_quietly(out, copy_block, static_cast<size_t>(n));
        at += n;
    }
    ok = ok && ::ftruncate(out, write.old.st_size) == 0 && ::fsync(out) == 0;
    const timespec times[2] = {write.old.st_atim, write.old.st_mtim};
    if (ok)
        ::futimens(out, times);
    ok = ::close(out) == 0 && ok;
    return ok;
}

void sync_directory_of(const char* path) {
    std::string directory(path);
    size_t slash = directory.rfind('/');
    directory = slash == std::string::npos ? "." : directory.substr(0, slash + 1);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

namespace file_calls {

bool copy_bytes(int in, int out, int64_t size, const std::atomic<int>* state) {
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    constexpr int64_t STEP = 8 << 20; // between two looks at state
    char buffer[1 << 16];
    bool in_kernel = true;
    for (int64_t at = 0; at < size;) {
        int now;
        while (state != nullptr && (now = state->load(std::memory_order_acquire)) == COPY_PAUSED)
            state->wait(COPY_PAUSED, std::memory_order_acquire);
        if (state != nullptr && state->load(std::memory_order_acquire) == COPY_STOP)
            return false;
        size_t step = static_cast<size_t>(std::min(size - at, STEP));
        ssize_t n;
        if (in_kernel) {
            loff_t from = at;
            loff_t to = at;
            n = ::copy_file_range(in, &from, out, &to, step, 0);
            if (n < 0 && at == 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                in_kernel = false; // file systems that cannot: by hand
                continue;
            }
        } else {
            n = ::pread(in, buffer, std::min(step, sizeof buffer), at);
            if (n > 0 && (::lseek(out, at, SEEK_SET) != at ||
                          !write_quietly(out, buffer, static_cast<size_t>(n))))
                return false;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a read error, or the file is shorter than it was
        at += n;
    }
    return true;
}

int16_t link_backup(const char* original, const FileStamp& expected, const char* path) {
    char resolved[PATH_MAX];
    struct stat st;
    if (::realpath(original, resolved) == nullptr || ::stat(resolved, &st) != 0 ||
        !same_stamp(stamp_from(st), expected) || !replaced_by_rename(resolved, st, path) ||
        copy_refused(path))
        return -1;
    // A new name first, which then replaces whatever has the backup's name (a planted link
    // is not followed), as a copy would.
    size_t directory_length = directory_length_of(path);
    std::string prefix =
        std::string(path, directory_length) + temporary_prefix(path + directory_length);
    static char temporary[4096 + 1];
    for (int attempt = 0;; ++attempt) {
        if (attempt == 16 ||
            !copy_string(temporary, sizeof temporary, (prefix + random_suffix()).c_str()))
            return -1;
        if (::linkat(AT_FDCWD, resolved, AT_FDCWD, temporary, 0) == 0)
            break;
        if (errno != EEXIST && errno != EINTR)
            return -1; // a file system without hard links, another device, too many links
    }
    track_temporary(temporary, true);
    // Linked as it was loaded, or not at all: it may have changed in between.
    struct stat linked;
    bool ok = ::lstat(temporary, &linked) == 0 && same_stamp(stamp_from(linked), expected);
    struct stat old;
    bool already = ok && ::lstat(path, &old) == 0 && old.st_dev == linked.st_dev &&
                   old.st_ino == linked.st_ino; // where a rename would do nothing
    if (ok && !already)
        ok = ::rename(temporary, path) == 0;
    if (!ok || already)
        ::unlink(temporary);
    track_temporary(temporary, false);
    return ok ? 0 : -1;
}

} // namespace file_calls

bool state_directory(char* buffer, size_t buffer_size) {
    std::string directory;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        directory = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* entry = ::getpwuid(::geteuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/')
            return false;
        directory = std::string(home) + "/.local/state";
    }
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    directory += "/kwe";
    if (!make_directories(directory))
        return false;
    // Ours alone: not a link, not another user's, and closed to everyone else.
    struct stat st;
    if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(directory.c_str(), 0700) != 0)
        return false;
    directory += '/';
    return copy_string(buffer, buffer_size, directory.c_str());
}

bool private_temporary_directory(char* buffer, size_t buffer_size) {
    static char made[4096 + 1];
    if (made[0] == '\0') {
        const char* base = std::getenv("TMPDIR");
        std::string name = base != nullptr && base[0] == '/' ? base : "/tmp";
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        name += "/kwe-XXXXXX";
        std::vector<char> pattern(name.begin(), name.end());
        pattern.push_back('\0');
        if (::mkdtemp(pattern.data()) == nullptr) // mode 0700, a name nobody chose before
            return false;
        name = std::string(pattern.data()) + "/";
        if (!copy_string(made, sizeof made, name.c_str()))
            return false;
    }
    return copy_string(buffer, buffer_size, made);
}

bool rename_kept_copy(const char* kept, const char* name) {
    if (kept[0] == '\0' || ::rename(kept, name) != 0)
        return false;
    sync_directory_of(name);
    return true;
}

bool FileWriter::start(const char* path) {
    abandon();
    clear_fault_refused();
    m_append = false;
    m_failed = false;
    m_copy_in_place = false;
    m_error = 0;
    m_used = 0;
    m_written = 0;
    m_started = 0;
    m_append_from = -1;
    m_temporary[0] = '\0';
    m_kept[0] = '\0';
    m_backup[0] = '\0';
    m_damaged = false;
    return copy_string(m_target, sizeof m_target, path);
}

// Creates m_temporary in `directory`; 0 or the errno.
int16_t FileWriter::open_temporary(const char* directory, size_t directory_length,
                                   const char* base) {
    std::string temporary(directory, directory_length);
    temporary += temporary_prefix(base) + "XXXXXX";
    if (!copy_string(m_temporary, sizeof m_temporary, temporary.c_str()))
        return ENAMETOOLONG;
    while ((m_fd = ::mkostemp(m_temporary, O_CLOEXEC)) < 0) {
        if (errno == EINTR || retry_after(1, m_temporary))
            continue;
        m_temporary[0] = '\0';
        return static_cast<int16_t>(errno);
    }
    track_temporary(m_temporary, true);
    return 0;
}

// The complete copy of a file that must be written in place, where its own directory
// takes no new file: in the private directory, else in memory.
int16_t FileWriter::open_elsewhere() {
    char directory[4096];
    if (state_directory(directory, sizeof directory) &&
        open_temporary(directory, std::strlen(directory), "copy") == 0)
        return 0;
    m_fd = ::memfd_create("kwe-copy", MFD_CLOEXEC);
    if (m_fd < 0)
        return dos_error(errno, 1);
    m_anonymous = true;
    return 0;
}

int16_t FileWriter::open(const char* path, bool append, bool replace_only, const char* backup) {
    if (!start(path))
        return DOS_PATH_NOT_FOUND;
    m_append = append;
    if (backup != nullptr && !copy_string(m_backup, sizeof m_backup, backup))
        m_backup[0] = '\0';

    struct stat st;
    bool exists = stat_retrying(path, st) == 0;
    if (fault_refused())
        return dos_error(errno, 0);
    struct stat link;
    bool dangling = !exists && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
    if (exists && S_ISDIR(st.st_mode))
        return DOS_ACCESS_DENIED;
    // A read-only file refuses writing, as DOS would; a rename would not notice.
    if (exists && S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(path, W_OK) != 0))
        return DOS_ACCESS_DENIED;
    if (exists && S_ISREG(st.st_mode) && !append) {
        char resolved[PATH_MAX];
        if (::realpath(path, resolved) != nullptr)
            copy_string(m_target, sizeof m_target, resolved);
    }
    if (exists && S_ISFIFO(st.st_mode)) {
        // Written only while a reader waits: without one, opening would block the editor.
        m_fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            return DOS_ACCESS_DENIED;
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        return 0;
    }
    if (append || dangling || (exists && !S_ISREG(st.st_mode))) {
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
        while ((m_fd = ::open(path, flags, 0666)) < 0)
            if (errno != EINTR && !retry_after(1, path))
                return dos_error(errno, 1);
        struct stat opened;
        if (append && ::fstat(m_fd, &opened) == 0 && S_ISREG(opened.st_mode))
            m_append_from = opened.st_size;
        return 0;
    }

    size_t directory_length = directory_length_of(m_target);
    int error_number = open_temporary(m_target, directory_length, m_target + directory_length);
    if (error_number != 0) {
        bool no_room_beside =
            error_number == EACCES || error_number == EPERM || error_number == EROFS;
        // After a fault answered with anything but retry, nothing is tried in its place.
        if (fault_refused() || !exists || !no_room_beside)
            return dos_error(error_number, 1);
        if (replace_only)
            return DOS_ACCESS_DENIED;
        // The directory takes no new file: the file itself is written, from a copy.
        m_copy_in_place = true;
        return open_elsewhere();
    }
    if (exists) {
        ::fchmod(m_fd, st.st_mode & 07777);
        bool foreign = st.st_uid != ::geteuid() || st.st_gid != ::getegid();
        if (foreign && ::fchown(m_fd, st.st_uid, st.st_gid) != 0)
            m_copy_in_place = true;
        if (st.st_nlink > links_of_its_own(m_backup, st) ||
            !copy_extended_attributes(m_target, m_fd))
            m_copy_in_place = true;
        if (!m_copy_in_place && m_backup[0] != '\0') {
            // The disk serves this save alone; a copy of the backup still under way waits.
            m_paused_device = st.st_dev;
            m_paused_inode = st.st_ino;
            m_backup_paused = true;
            file_calls::settle_backup_copy(m_backup, m_paused_device, m_paused_inode,
                                           file_calls::BackupCopy::PAUSE);
        }
    } else {
        ::fchmod(m_fd, new_file_mode());
    }
    return 0;
}

int16_t FileWriter::open_copy(const char* path, const char* original, bool private_copy) {
    if (!start(path))
        return DOS_PATH_NOT_FOUND;
    if (copy_refused(path))
        return DOS_ACCESS_DENIED; // a read-only copy stays, as any read-only file
    size_t directory_length = directory_length_of(path);
    int error_number = open_temporary(path, directory_length, path + directory_length);
    if (error_number != 0)
        return dos_error(error_number, 1);
    mode_t mode = new_file_mode();
    struct stat from;
    if (original != nullptr && ::stat(original, &from) == 0 && S_ISREG(from.st_mode)) {
        mode = from.st_mode & 0777;
        // Group bits mean the original's group, or nothing.
        if (from.st_gid != ::getegid() && ::fchown(m_fd, static_cast<uid_t>(-1), from.st_gid) != 0)
            mode &= ~static_cast<mode_t>(070);
    }
    if (private_copy)
        mode &= 0600;
    ::fchmod(m_fd, mode);
    return 0;
}
bool FileWriter::flush_buffer() {
    if (m_used == 0 || m_failed)
        return !m_failed;
    if (!write_all(m_fd, m_buffer, m_used, written_path())) {
        m_failed = true;
        m_error = dos_error(errno, 1);
    }
    m_written += m_used;
    m_used = 0;
    start_writeback();
    return !m_failed;
}

// Starts the disk writing every few megabytes, so that the sync at commit has little left
// to wait for. Devices and pipes refuse it, which does no harm.
void FileWriter::start_writeback() {
    if (m_written - m_started < static_cast<int64_t>(WRITEBACK_STEP))
        return;
    ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
    m_started = m_written;
}

bool FileWriter::write_file_bytes(int in, int64_t size, bool reflink_only) {
    if (m_fd < 0 || m_failed || !flush_buffer())
        return false;
    bool ok =
        reflink_only ? ::ioctl(m_fd, FICLONE, in) == 0 : file_calls::copy_bytes(in, m_fd, size);
    if (!ok) {
        m_failed = true;
        m_error = dos_error(errno, 1);
        return false;
    }
    m_written += size;
    return true;
}

bool FileWriter::write(const void* data, size_t size) {
    if (m_fd < 0 || m_failed)
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (size >= BUFFER_SIZE) {
        if (!flush_buffer())
            return false;
        // In steps, so that the disk starts on the first while the next are handed over.
        while (size > 0 && !m_failed) {
            size_t step = std::min(size, WRITEBACK_STEP);
            if (!write_all(m_fd, bytes, step, written_path())) {
                m_failed = true;
                m_error = dos_error(errno, 1);
            }
            m_written += static_cast<int64_t>(step);
            bytes += step;
            size -= step;
            start_writeback();
        }
        return !m_failed;
    }
    if (m_used + size > BUFFER_SIZE && !flush_buffer())
        return false;
    std::memcpy(m_buffer + m_used, bytes, size);
    m_used += size;
    return true;
}

// Copies the complete copy into the target, keeping its inode, once the old bytes are
// copied aside and the target has room for all of it: a full disk refuses the save before a
// byte of the target changes, and a write that fails part way puts the old bytes back.
int16_t FileWriter::copy_in_place() {
    int out;
    while ((out = ::open(m_target, O_WRONLY | O_CLOEXEC)) < 0)
        if (errno != EINTR && !retry_after(1, m_target))
            return dos_error(errno, 1);
    InPlace write{m_target};
    int in = ::open(m_target, O_RDONLY | O_CLOEXEC);
    if (in < 0 || ::fstat(in, &write.old) != 0) {
        int16_t error = dos_error(errno, 0);
        if (in >= 0)
            ::close(in);
        ::close(out);
        return error;
    }
    std::string beside = m_temporary[0] != '\0'
                             ? std::string(m_temporary, directory_length_of(m_temporary))
                             : std::string();
    write.reserve = reserve_old_bytes(in, write.old.st_size, beside);
    ::close(in);
    in_place = write;
    int16_t error = 0;
    if (m_written > 0 && ::fallocate(out, 0, 0, static_cast<off_t>(m_written)) != 0 &&
        errno != EOPNOTSUPP)
        error = dos_error(errno, 1);
    bool ok = error == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 && copy_out(m_fd, [&](size_t n) {
                  return write_all(out, copy_block, n, m_target, &in_place.reached);
              });
    if (ok && ::ftruncate(out, static_cast<off_t>(m_written)) != 0)
        ok = false;
    if (!ok && error == 0)
        error = dos_error(errno, 1);
    if (ok) {
        in_place.reached = std::max<int64_t>(m_written, write.old.st_size); // all, till synced
        ok = sync_file(out, m_target, false) == Synced::YES;
        if (!ok)
            error = dos_error(errno, 1);
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        error = dos_error(errno, 1);
    }
    if (!ok && !put_back(in_place)) {
        // The target is neither old nor new: the complete copy stays, under its name.
        m_damaged = true;
        if (m_temporary[0] != '\0')
            copy_string(m_kept, sizeof m_kept, m_temporary);
        m_temporary[0] = '\0';
    }
    if (in_place.reserve >= 0)
        ::close(in_place.reserve);
    in_place = InPlace{};
    return ok ? 0 : error != 0 ? error : DOS_WRITE_FAULT;
}

// Before the file is written in place: a backup that is a link of it is given the old text as
// a file of its own, else writing in place would change it with the file. Where that copy
// cannot be made the save goes on all the same.
void FileWriter::keep_backup_apart() {
    struct stat st;
    if (m_backup[0] == '\0' || ::stat(m_target, &st) != 0)
        return;
    file_calls::settle_backup_copy(m_backup, st.st_dev, st.st_ino, file_calls::BackupCopy::WAIT);
    if (!is_backup_link(m_backup, st))
        return;
    int in = ::open(m_target, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    FileWriter copy;
    bool ok = copy.open_copy(m_backup, m_target, false) == 0 &&
              copy_out(in, [&](size_t n) { return copy.write(copy_block, n); });
    ::close(in);
    if (ok)
        copy.commit();
}

int16_t FileWriter::commit() {
    if (m_fd < 0)
        return m_error != 0 ? m_error : DOS_GENERAL_FAILURE;
    bool copying = m_temporary[0] != '\0' || m_anonymous;
    // Appended bytes cannot be taken back: there a retry only syncs again.
    bool whole_again = !m_append;
    Synced synced = flush_buffer() ? sync_file(m_fd, written_path(), whole_again) : Synced::NO;
    bool ok = synced == Synced::YES;
    if (synced == Synced::NO && m_error == 0)
        m_error = dos_error(errno, 1);
    if (!ok && m_append_from >= 0)
        (void)!::ftruncate(m_fd, m_append_from);
    if (ok && copying && m_copy_in_place) {
        keep_backup_apart();
        m_error = copy_in_place();
        ok = m_error == 0;
    }
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        m_error = dos_error(errno, 1);
        if (m_append_from >= 0)
            (void)!::truncate(m_target, m_append_from);
        if (whole_again && retry_after(1, written_path()))
            synced = Synced::WRITE_AGAIN;
    }
    m_fd = -1;
    m_anonymous = false;
    if (synced == Synced::WRITE_AGAIN) {
        if (m_temporary[0] != '\0')
            ::unlink(m_temporary);
        m_temporary[0] = '\0';
        return WRITE_AGAIN;
    }
    if (ok && m_temporary[0] != '\0' && !m_copy_in_place) {
        while (!(ok = ::rename(m_temporary, m_target) == 0) && retry_after(1, m_target)) {
        }
        if (!ok) {
            m_error = dos_error(errno, 1);
        } else {
            settle_paused_backup(file_calls::BackupCopy::STOP);
            m_temporary[0] = '\0';
            sync_directory_of(m_target);
            remove_stale_temporaries(m_target);
        }
    }
    if (!ok && m_error == 0)
        m_error = DOS_WRITE_FAULT;
    settle_paused_backup(file_calls::BackupCopy::RESUME); // unless the rename stopped it
    if (m_temporary[0] != '\0')
        ::unlink(m_temporary);
    m_temporary[0] = '\0';
    return ok ? 0 : m_error;
}

void FileWriter::settle_paused_backup(file_calls::BackupCopy how) {
    if (m_backup_paused)
        file_calls::settle_backup_copy(m_backup, m_paused_device, m_paused_inode, how);
    m_backup_paused = false;
}

const char* FileWriter::written_path() const {
    return m_temporary[0] != '\0' ? m_temporary : m_target;
}

void FileWriter::abandon() {
    settle_paused_backup(file_calls::BackupCopy::RESUME);
    if (m_fd >= 0 && m_append_from >= 0)
        (void)!::ftruncate(m_fd, m_append_from);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_anonymous = false;
    if (m_temporary[0] != '\0')
        ::unlink(m_temporary);
    m_temporary[0] = '\0';
    track_temporary(m_temporary, false);
}

void remove_temporary_files() {
    if (in_place.target != nullptr && !put_back(in_place))
        copy_string(left_damaged_path, sizeof left_damaged_path, in_place.target);
    in_place.target = nullptr;
    for (const char* name : live_temporaries)
        if (name != nullptr && name[0] != '\0')
            ::unlink(name);
}

const char* left_damaged() {
    return left_damaged_path;
}
