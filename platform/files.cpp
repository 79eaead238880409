// Files and directories: the DOS file services the editor expects, over Linux system calls.
#include "platform/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {
// While this is null no call is offered for a retry: retry_after returns false at once and the
// caller reports its error.
DeviceFaultHook device_fault_hook = nullptr;
// The temporary files of the writers in progress, for remove_temporary_files.
const char* live_temporaries[8] = {};

// The table holds the address of a writer's own name buffer, not a copy, and finds it again by
// address. Emptying that buffer is therefore enough to make remove_temporary_files pass over it.
// When all eight slots are taken a further name is not recorded.
void track_temporary(const char* name, bool live) {
    for (const char*& entry : live_temporaries)
        if (live ? entry == nullptr : entry == name) {
            entry = live ? name : nullptr;
            return;
        }
}

// The hook answered the last fault with anything but retry: the operation must make no
// further call (no fallback that would only ask again).
bool fault_refused = false;

// An open descriptor takes precedence over the path. A failed stat, or neither being given, counts
// as not a character device.
bool is_character_device(const char* path, int fd) {
    struct stat st;
    int result = fd >= 0 ? ::fstat(fd, &st) : path != nullptr ? ::stat(path, &st) : -1;
    return result == 0 && S_ISCHR(st.st_mode);
}

// After a failed call: true when the fault hook asks for the call to be made again. A call on
// a descriptor names it, so that a character device is told from a file.
bool retry_after(int operation, const char* path, int fd = -1) {
    // Kept aside because both the stat in is_character_device and the hook may change errno, while
    // callers pass errno to dos_error after a false return.
    int error_number = errno;
    bool again = false;
    if (device_fault_hook != nullptr &&
        is_device_fault(error_number, is_character_device(path, fd))) {
        again = device_fault_hook(error_number, operation, path) == 1;
        // Changed only when a device fault was offered to the hook: an ordinary error such as
        // ENOENT leaves the flag as it was, and a later answer of retry clears it.
        fault_refused = !again;
    }
    errno = error_number;
    return again;
}

} // namespace

bool is_device_fault(int error_number, bool character_device) {
    switch (error_number) {
    case EIO:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ETXTBSY:
        return true;
    // On an ordinary file these mean a full disk or missing permission, which are plain errors. On
    // a character device they count as a fault of the device, so EACCES gives true there and false
    // for a file.
    case ENOSPC:
    case EACCES:
    case EPERM:
        return character_device;
    default:
        return false;
    }
}

namespace {
// A mountinfo field: octal escapes (\040 for a blank) decoded.
std::string unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash counts as an escape only when three characters follow it and all three are
        // octal digits. Otherwise it is copied unchanged.
        bool octal = field[i] == '\\' && i + 3 < field.size();
        for (size_t k = 1; octal && k <= 3; ++k)
            octal = field[i + k] >= '0' && field[i + k] <= '7';
        if (octal) {
            // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            // Skips the three digits; the loop's own step passes the backslash.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The longest mount point that holds the absolute path.
std::string mount_point_of(const std::string& path) {
    std::string best;
    std::FILE* f = std::fopen("/proc/self/mountinfo", "re");
    if (f == nullptr)
        return best;
    char line[4096];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT ...
        char* save = nullptr;
        // The first call yields the ID; four more steps reach the fifth field, the mount point. A
        // line with fewer fields is skipped.
        char* field = strtok_r(line, " ", &save);
        for (int i = 0; i < 4 && field != nullptr; ++i)
            field = strtok_r(nullptr, " ", &save);
        if (field == nullptr)
            continue;
        std::string mount = unescape(field);
        // The prefix must end where a path component ends: "/home" holds "/home/a" but not
        // "/homeless". The root needs its own case because the character after it is already part
        // of a name.
        bool holds = path.compare(0, mount.size(), mount) == 0 &&
                     (mount == "/" || path.size() == mount.size() || path[mount.size()] == '/');
        if (holds && mount.size() >= best.size())
            best = mount;
    }
    std::fclose(f);
    return best;
}
} // namespace

void device_facts(const char* path, DeviceFacts& facts) {
    // The early returns leave the facts in this reset state, and the copies below rely on it for
    // their terminating zero, since they take at most one byte less than the field holds.
    facts = DeviceFacts{};
    if (path == nullptr)
        return;
    struct stat st;
    if (::stat(path, &st) == 0 && S_ISCHR(st.st_mode)) {
        facts.character_device = true;
        const char* base = std::strrchr(path, '/');
        const char* name = base == nullptr ? path : base + 1;
        size_t n = strnlen(name, sizeof facts.name - 1);
        std::memcpy(facts.name, name, n);
        return;
    }
    // A relative path is only joined to the current directory as text, so the file itself need not
    // exist: "a.txt" in "/mnt/usb" becomes "/mnt/usb/a.txt".
    std::string absolute = path;
    if (path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr)
            return;
        absolute = std::string(cwd) + "/" + path;
    }
    std::string mount = mount_point_of(absolute);
    size_t n = std::min(mount.size(), sizeof facts.mount_point - 1);
    std::memcpy(facts.mount_point, mount.data(), n);
}

namespace {
// The operation, 0 for reading and anything else for writing, matters only for device faults. EIO
// while reading gives DOS_READ_FAULT, while ENOSPC is no fault without a character device and ends
// as DOS_GENERAL_FAILURE.
int16_t dos_error(int error_number, int operation) {
    switch (error_number) {
    case ENOENT:
        return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
        return DOS_ACCESS_DENIED;
    default:
        if (is_device_fault(error_number, false))
            return operation == 0 ? DOS_READ_FAULT : DOS_WRITE_FAULT;
        return DOS_GENERAL_FAILURE;
    }
}

bool has_wildcard(const char* name) {
    // Only the last component is examined; a '*' in a directory name does not count.
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    return std::strpbrk(base, "*?") != nullptr;
}

bool parent_exists(const char* path) {
    const char* slash = std::strrchr(path, '/');
    // Without a slash the parent is the current directory, and with the slash in first place it is
    // the root, so neither is looked up.
    if (slash == nullptr || slash == path)
        return true;
    std::string parent(path, static_cast<size_t>(slash - path));
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int16_t attributes_of(const char* name, const struct stat& st) {
    // A directory reports this one attribute, whatever its mode or a leading dot would say.
    if (S_ISDIR(st.st_mode))
        return ATTR_DIRECTORY;
    int16_t attributes = ATTR_ARCHIVE;
    // Read-only means that nobody has a write bit: 0444 is read-only, 0464 is not.
    if ((st.st_mode & 0222) == 0)
        attributes |= ATTR_READ_ONLY;
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    if (base[0] == '.')
        attributes |= ATTR_HIDDEN;
    return attributes;
}

int stat_retrying(const char* path, struct stat& st) {
    // After a final failure errno still holds the reason, because retry_after restores it; callers
    // depend on that.
    int result;
    while ((result = ::stat(path, &st)) != 0 && retry_after(0, path)) {
    }
    return result;
}

// Glob matching of '*' and '?' over the whole name.
bool glob_match(const char* p, const char* s) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s != '\0') {
        // A '*' in the pattern is kept out of the literal comparison, so that it acts as a
        // wildcard even when the name holds a '*' at that place.
        if (*p == '?' || (*p != '*' && *p == *s)) {
            ++p;
            ++s;
        } else if (*p == '*') {
            // Starts by letting the star match nothing, and remembers where to come back to if the
            // rest does not fit.
            star = p++;
            resume = s;
        } else if (star != nullptr) {
            // Lets the latest star take one more character and tries the rest of the pattern
            // again. With "*ab" on "aab", 'b' fails against the second 'a', so the star takes the
            // first 'a' and "ab" then matches.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match nothing; any other leftover character means no
    // match.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

// Stores the low byte first: 0x1234 becomes 0x34, 0x12.
void put_word(char* at, uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

// The whole 64-bit size takes bytes 13 to 20 of the transfer area, directly before the attribute
// byte at 21. deliver writes it and found_size reads it back.
constexpr int FULL_SIZE_OFFSET = 13;

// The names are collected in one go by search_first, and next is the index of the one to deliver
// next. A null buffer marks a free slot.
struct Search {
    const char* buffer = nullptr; // the transfer area the search belongs to
    std::string directory;        // with its trailing '/', or empty
    std::vector<std::string> names;
    size_t next = 0;
};

// One search per transfer area; the editor uses a handful of them.
Search searches[8];

// Returns the slot already held by this buffer, else a free one. With all eight in use, slot 0 is
// emptied and given to the new buffer, which ends the search that held it.
Search& search_for(const char* buffer) {
    for (Search& s : searches)
        if (s.buffer == buffer)
            return s;
    for (Search& s : searches)
        if (s.buffer == nullptr) {
            s.buffer = buffer;
            return s;
        }
    searches[0] = Search{};
    searches[0].buffer = buffer;
    return searches[0];
}

// Fills the transfer area with the next name of the search that still exists.
int16_t deliver(Search& search, char* buffer, size_t buffer_size) {
    while (search.next < search.names.size()) {
        // The index moves on before the file is looked at, so a name that has vanished is not
        // tried again.
        const std::string& name = search.names[search.next++];
        std::string path = search.directory + name;
        struct stat st;
        if (stat_retrying(path.c_str(), st) != 0) {
            if (fault_refused)
                break;
            continue; // gone since the directory was read
        }
        // The header bytes not set below stay zero. The smaller of the two sizes is cleared so
        // that a short buffer is not overrun before it is refused.
        std::memset(buffer, 0, std::min<size_t>(buffer_size, FIND_NAME_OFFSET));
        if (buffer_size <= FIND_NAME_OFFSET)
            return DOS_GENERAL_FAILURE;
        struct tm local {};
        localtime_r(&st.st_mtime, &local);
        buffer[21] = static_cast<char>(attributes_of(name.c_str(), st));
        // DOS packs the time as hours, minutes and two-second steps: 14:30:20 gives 14 * 2048 + 30
        // * 32 + 10 = 29642.
        put_word(buffer + 22, static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                                    (local.tm_sec / 2)));
        // tm_year counts from 1900 and DOS from 1980, so 2024 gives 124 - 80 = 44. The field has
        // seven bits: earlier years become 1980 and later ones than 2107 become 2107.
        int year = std::clamp(local.tm_year - 80, 0, 127);
        put_word(buffer + 24,
                 static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday));
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        // The DOS size field has 32 bits, so a larger file shows 0xFFFFFFFF there; its exact size
        // is in the bytes at FULL_SIZE_OFFSET.
        uint32_t size32 = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
        put_word(buffer + 26, static_cast<uint16_t>(size32 & 0xFFFF));
        put_word(buffer + 28, static_cast<uint16_t>(size32 >> 16));
        for (int i = 0; i < 8; ++i)
            buffer[FULL_SIZE_OFFSET + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        // One byte is set aside for the terminating zero. A name longer than the room is cut, not
        // refused.
        size_t room = buffer_size - FIND_NAME_OFFSET - 1;
        size_t n = std::min(room, name.size());
        std::memcpy(buffer + FIND_NAME_OFFSET, name.data(), n);
        buffer[FIND_NAME_OFFSET + n] = '\0';
        return 0;
    }
    int16_t result = fault_refused ? DOS_READ_FAULT : DOS_NO_MORE_FILES;
    // Gives the slot back once the names have run out, so a finished search needs no end_search.
    // The result is worked out first.
    search = Search{};
    return result;
}

bool copy_string(char* destination, size_t size, const char* source) {
    size_t n = std::strlen(source);
    // Equal lengths are refused too, because the terminating zero needs a byte: 8 characters need
    // a size of 9. The destination is untouched on refusal.
    if (n >= size)
        return false;
    std::memcpy(destination, source, n + 1);
    return true;
}

constexpr char TEMPORARY_TAG[] = ".kwe-";
constexpr size_t TEMPORARY_SUFFIX = 6;  // mkostemp's XXXXXX
constexpr time_t STALE_AFTER = 10 * 60; // seconds: a save that old is not running any more
constexpr int FIFO_WAIT_MS = 100;

// The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
// 022 the result is 0644.
mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The length includes the slash, so path plus this length is the base name: "a/b.txt" gives 2, and
// a bare name gives 0.
size_t directory_length_of(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// ".NAME.kwe-": the start of every temporary name a save of NAME uses.
std::string temporary_prefix(const char* base) {
    // The limit keeps the whole name within the 255 bytes Linux file systems usually allow: 1 +
    // 200 + 5 + 6 = 212. For a longer base name the tag stands alone.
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
        // The length must match exactly as well as the prefix. For "a.txt" the prefix
        // ".a.txt.kwe-" has 11 characters, so only names of 17 are considered.
        if (std::strlen(name) != prefix.size() + TEMPORARY_SUFFIX ||
            std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        std::string path = directory + name;
        struct stat st;
        // lstat looks at the entry itself, so a link bearing such a name is left alone. The age
        // limit spares the temporary of another save that may still be running.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < now - STALE_AFTER)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Gives fd the extended attributes of the file at `from`; false when one could not be.
bool copy_extended_attributes(const char* from, int fd) {
    // A size of 0 asks only for the length of the list. A file system without extended attributes
    // has nothing to copy, which counts as success.
    ssize_t size = ::listxattr(from, nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP;
    std::vector<char> names(static_cast<size_t>(size));
    size = ::listxattr(from, names.data(), names.size());
    if (size < 0)
        return false;
    std::vector<char> value;
    // The list is a run of zero-terminated names, one after the other, so each step is the length
    // of a name plus its zero.
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
        const char* name = &names[static_cast<size_t>(at)];
        ssize_t length = ::getxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        // The extra byte matters for an empty attribute: a size of 0 would make getxattr report a
        // length instead of reading the value.
        value.resize(static_cast<size_t>(length) + 1);
        length = ::getxattr(from, name, value.data(), value.size());
        if (length < 0 || ::fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0) != 0)
            return false;
    }
    return true;
}

// mkdir -p with mode 0700 for what it creates.
bool make_directories(const std::string& path) {
    // Makes each prefix that ends before a slash or at the end: "/a/b" gives "/a", then "/a/b".
    // Starting at 1 passes over the leading slash. One that exists already is accepted.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A write may take fewer bytes than asked for, so the loop goes on from where it stopped. On
// false, errno holds the reason and part of the data may already have been written.
bool write_all(int fd, const char* data, size_t size, const char* path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || retry_after(1, path, fd))
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// WRITE_AGAIN means that the hook asked for a retry which a second fsync cannot give: the caller
// has to produce all the data anew.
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

// A rename is recorded in the directory, which has to be synced as well for the new name to
// survive a crash. Failures are ignored, since the file is already in place by then.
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

void set_device_fault_hook(DeviceFaultHook hook) {
    device_fault_hook = hook;
}

// Unlike retry_after this offers whatever error it is given, without asking is_device_fault, and
// leaves fault_refused alone.
bool offer_device_fault(int error_number, int operation) {
    return device_fault_hook != nullptr &&
           device_fault_hook(error_number, operation, PRINTER_NAME) == 1;
}

// Device and inode together identify a file. stat follows links, so a link and its target are the
// same file; when either path cannot be read the answer is false.
bool same_file(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

int16_t read_file_attributes(const char* path, int16_t& attributes) {
    struct stat st;
    if (stat_retrying(path, st) != 0) {
        int16_t error = dos_error(errno, 0);
        // ENOENT does not tell a missing file from a missing directory, but DOS does: "a/b.txt"
        // without a directory "a" is a path not found.
        if (error == DOS_FILE_NOT_FOUND && (has_wildcard(path) || !parent_exists(path)))
            error = DOS_PATH_NOT_FOUND;
        return error;
    }
    attributes = attributes_of(path, st);
    return 0;
}

int16_t write_file_attributes(const char* path, int16_t attributes) {
    struct stat st;
    if (stat_retrying(path, st) != 0)
        return dos_error(errno, 0);
    int16_t now = attributes_of(path, st);
    // Hidden comes from the leading dot of the name and attributes_of does not report ATTR_SYSTEM,
    // so chmod cannot change either. A request that would change them is refused before the mode
    // is touched.
    if ((attributes & (ATTR_HIDDEN | ATTR_SYSTEM)) != (now & (ATTR_HIDDEN | ATTR_SYSTEM)))
        return DOS_ACCESS_DENIED;
    // Asking for the directory attribute on something else is refused; leaving it out for a
    // directory is accepted.
    if (S_ISDIR(st.st_mode) != ((attributes & ATTR_DIRECTORY) != 0) &&
        (attributes & ATTR_DIRECTORY) != 0)
        return DOS_ACCESS_DENIED;
    mode_t mode = st.st_mode & 07777;
    // Setting read-only takes the write bit from everyone, 0664 becoming 0444. Clearing it does
    // nothing when some write bit is already there.
    if (attributes & ATTR_READ_ONLY) {
        mode &= ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        // The owner's write bit only: the group and others get no more than they had.
        mode |= S_IWUSR;
    }
    while (::chmod(path, mode) != 0)
        if (!retry_after(1, path))
            return dos_error(errno, 1);
    return 0;
}

bool wildcard_match(const char* pattern, const char* name) {
    // Under DOS this pattern stands for all names, with an extension or not; plain glob matching
    // would demand a dot.
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    size_t n = std::strlen(pattern);
    if (n >= 2 && std::strcmp(pattern + n - 2, ".*") == 0) {
        // "NAME.*" stands for NAME with any extension or none.
        std::string base(pattern, n - 2);
        // Tries the bare name first and falls through to the full pattern: "a.*" matches "a" here
        // and "a.txt" below.
        if (glob_match(base.c_str(), name))
            return true;
    } else if (n >= 1 && pattern[n - 1] == '.' && std::strcmp(pattern, "..") != 0 &&
               std::strcmp(pattern, ".") != 0) {
        // "NAME." stands for NAME without an extension.
        std::string base(pattern, n - 1);
        // "read." matches "read" but not "read.me". The names "." and ".." are kept out of this
        // branch, since their last dot is part of the name.
        return std::strchr(name, '.') == nullptr && glob_match(base.c_str(), name);
    }
    return glob_match(pattern, name);
}

int16_t search_first(char* buffer, size_t buffer_size, const char* pattern, int16_t attributes) {
    Search& search = search_for(buffer);
    search = Search{};
    // The reset dropped an older search on this transfer area, and the owner with it, so the slot
    // has to be claimed again.
    search.buffer = buffer;
    const char* slash = std::strrchr(pattern, '/');
    const char* name_pattern = slash == nullptr ? pattern : slash + 1;
    // The directory keeps its slash, so that a path is made by simply appending a name. It stays
    // empty for the current directory.
    search.directory.assign(pattern, static_cast<size_t>(name_pattern - pattern));
    const char* directory = search.directory.empty() ? "." : search.directory.c_str();
    if (*name_pattern == '\0') {
        search = Search{};
        return DOS_FILE_NOT_FOUND;
    }
    DIR* dir;
    while ((dir = ::opendir(directory)) == nullptr && retry_after(0, directory)) {
    }
    if (dir == nullptr) {
        // Worked out before the search is reset, while errno still belongs to opendir. A missing
        // directory gives ENOENT, which is reported as a missing path.
        int16_t error = dos_error(errno, 0);
        search = Search{};
        return error == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : error;
    }
    bool want_hidden = (attributes & ATTR_HIDDEN) != 0;
    bool want_directories = (attributes & ATTR_DIRECTORY) != 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
        // The entries "." and ".." depend on directories being wanted, not on hidden files. Other
        // names with a leading dot need the hidden attribute.
        if (dots ? !want_directories : (name[0] == '.' && !want_hidden))
            continue;
        if (!wildcard_match(name_pattern, name))
            continue;
        if (!want_directories && entry->d_type == DT_DIR)
            continue;
        // Some file systems do not report a type in readdir, so the entry has to be looked up.
        if (!want_directories && entry->d_type == DT_UNKNOWN) {
            struct stat st;
            std::string path = search.directory + name;
            if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        search.names.emplace_back(name);
    }
    ::closedir(dir);
    // readdir gives no useful order. The names are sorted by byte value, so capitals come before
    // small letters.
    std::sort(search.names.begin(), search.names.end());
    if (!want_directories) {
        // Links to directories show as links in readdir; drop them here.
        std::vector<std::string> files;
        for (std::string& name : search.names) {
            struct stat st;
            std::string path = search.directory + name;
            // A name that cannot be looked up stays in the list; deliver meets it again and deals
            // with the failure there.
            if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                files.push_back(std::move(name));
        }
        search.names = std::move(files);
    }
    int16_t result = deliver(search, buffer, buffer_size);
    // Finding nothing at all is a different DOS error from reaching the end of a search that had
    // results.
    return result == DOS_NO_MORE_FILES ? DOS_FILE_NOT_FOUND : result;
}

// The position is kept in the Search and not in the transfer area, so the same buffer address as
// in search_first must be passed.
int16_t search_next(char* buffer, size_t buffer_size) {
    Search& search = search_for(buffer);
    return deliver(search, buffer, buffer_size);
}

uint64_t found_size(const char* buffer) {
    uint64_t size = 0;
    // Goes from the highest byte down, the reverse of how deliver stored them. The cast keeps a
    // byte of 0x80 or more from being extended with its sign.
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | static_cast<uint8_t>(buffer[FULL_SIZE_OFFSET + i]);
    return size;
}

int64_t search_size(const char* buffer, size_t& name_bytes) {
    name_bytes = 0;
    for (const Search& s : searches)
        if (s.buffer == buffer) {
            // Counts the names already delivered too, without their terminating zeros. A search
            // that has run out has lost its slot and gives 0 for both.
            for (const std::string& name : s.names)
                name_bytes += name.size();
            return static_cast<int64_t>(s.names.size());
        }
    return 0;
}

// Needed for a search left before its last name, which would otherwise keep its slot and its list.
void end_search(const char* buffer) {
    for (Search& s : searches)
        if (s.buffer == buffer)
            s = Search{};
}

int16_t current_directory(char* buffer, size_t buffer_size) {
    while (::getcwd(buffer, buffer_size) == nullptr)
        if (!retry_after(0, "."))
            return dos_error(errno, 0);
    return 0;
}

int16_t set_current_directory(const char* path) {
    while (::chdir(path) != 0)
        if (!retry_after(0, path)) {
            int16_t error = dos_error(errno, 0);
            return error == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : error;
        }
    return 0;
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
    // Two unknown stamps are equal, and a known one never equals an unknown one. Otherwise a
    // change of identity, length or time makes them differ.
    return a.known == b.known &&
           (a.known == 0 || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                             a.modified_ns == b.modified_ns));
}

namespace {
// Seconds and nanoseconds are joined in one number: 2 s and 5 ns give 2000000005. The final 1
// marks the stamp as known.
FileStamp stamp_from(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, 1};
}
} // namespace

FileStamp stamp_of(const char* path) {
    struct stat st;
    if (::stat(path, &st) != 0)
        return FileStamp{};
    return stamp_from(st);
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

bool is_special_file(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 &&
           (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool state_directory(char* buffer, size_t buffer_size) {
    std::string directory;
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is ignored, since it would change with the current directory. HOME is held
    // to the same rule, with the user's passwd entry as the last resort.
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
    // The closing slash lets callers append a file name directly. A buffer too short for the
    // result gives false, though the directory has then been made.
    directory += '/';
    return copy_string(buffer, buffer_size, directory.c_str());
}

// O_PATH asks for no read permission, so a directory that may be entered but not listed can be
// held as well. The result is -1 on failure.
int hold_current_directory() {
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int16_t return_to_directory(int handle) {
    int16_t result = 0;
    while (::fchdir(handle) != 0)
        if (!retry_after(0, ".", handle)) {
            result = dos_error(errno, 0);
            break;
        }
    // The handle is used up whether or not the change worked; the caller must not release it
    // again.
    release_directory(handle);
    return result;
}

void release_directory(int handle) {
    if (handle >= 0)
        ::close(handle);
}

int16_t FileReader::open(const char* path) {
    close();
    if (!copy_string(m_path, sizeof m_path, path))
        return DOS_PATH_NOT_FOUND;
    // Not blocking, so that a FIFO without a writer cannot hang the editor.
    while ((m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) < 0)
        if (errno != EINTR && !retry_after(0, path))
            return dos_error(errno, 0);
    struct stat st;
    // Checked on the open descriptor, so that the file tested is the one that will be read.
    if (::fstat(m_fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Devices and sockets have no end to read to.
        close();
        return DOS_ACCESS_DENIED;
    }
    m_fifo = S_ISFIFO(st.st_mode);
    // A regular file goes back to ordinary reading. A FIFO stays non-blocking, and read waits for
    // it with poll instead.
    if (!m_fifo) {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return 0;
}

// Fills the buffer as far as it can. Fewer bytes than asked for mean the end, or a FIFO with
// nothing more at the moment; -1 is an error with its reason in errno.
long FileReader::read(char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t n = ::read(m_fd, buffer + total, size - total);
        if (n < 0 && m_fifo && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Bytes already collected are handed over at once instead of waiting for more.
            if (total > 0)
                break;
            pollfd wait{m_fd, POLLIN, 0};
            // A timeout gives control back to the caller, who may call again. Any other outcome, a
            // writer hanging up included, is settled by the next read.
            if (::poll(&wait, 1, FIFO_WAIT_MS) == 0)
                return READ_WAITING;
            continue;
        }
        if (n < 0) {
            if (errno == EINTR || retry_after(0, m_path, m_fd))
                continue;
            return -1;
        }
        // For a FIFO this means that no writer has it open, so one that never had a writer reads
        // as an empty file.
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

int64_t FileReader::size() const {
    struct stat info;
    // The size of a FIFO says nothing about what will come out of it, so anything but a regular
    // file gives -1.
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}

size_t FileReader::read_cached_at(char* buffer, size_t size, int64_t offset) const {
    size_t total = 0;
    while (total < size) {
        iovec part{buffer + total, size - total};
        ssize_t n = ::preadv2(m_fd, &part, 1,
                              static_cast<off_t>(offset + static_cast<int64_t>(total)), RWF_NOWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += static_cast<size_t>(n);
    }
    return total;
}

bool FileReader::seek(int64_t offset) {
    return m_fd >= 0 && !m_fifo && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

void FileReader::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_fifo = false;
}

FileStamp FileReader::stamp() const {
    // Taken from the descriptor, so the stamp is that of the file being read even when the path
    // has since been given to another.
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return FileStamp{};
    return stamp_from(st);
}

bool FileWriter::start(const char* path) {
    abandon();
    fault_refused = false;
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
    return copy_string(m_target, sizeof m_target, path);
}

// Creates m_temporary in `directory`; 0 or the errno.
int16_t FileWriter::open_temporary(const char* directory, size_t directory_length,
                                   const char* base) {
    // The temporary goes in the given directory. For a save that is the target's own, because
    // rename works only within one file system.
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
    // Recorded only now that mkostemp has put the real name in place of the XXXXXX.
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
    // The memory file has no name, so this flag is what tells commit that a copy exists although
    // m_temporary is empty.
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
    if (fault_refused)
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
        if (fault_refused || !exists || !no_room_beside)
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

// Copies the complete copy into the target, keeping its inode, once the target has room
// for all of it: a full disk refuses the save before a byte of the target changes.
int16_t FileWriter::copy_in_place() {
    int out;
    while ((out = ::open(m_target, O_WRONLY | O_CLOEXEC)) < 0)
        if (errno != EINTR && !retry_after(1, m_target))
            return dos_error(errno, 1);
    if (m_written > 0 && ::fallocate(out, 0, 0, static_cast<off_t>(m_written)) != 0 &&
        errno != EOPNOTSUPP) {
        int16_t error = dos_error(errno, 1);
        ::close(out);
        return error;
    }
    bool ok = ::lseek(m_fd, 0, SEEK_SET) == 0 &&
              copy_out(m_fd, [&](size_t n) { return write_all(out, copy_block, n, m_target); });
    ok = ok && ::ftruncate(out, static_cast<off_t>(m_written)) == 0 &&
         sync_file(out, m_target, false) == Synced::YES;
    int16_t error = ok ? 0 : dos_error(errno, 1);
    if (::close(out) != 0 && ok)
        error = dos_error(errno, 1);
    if (error != 0) {
        // The target may be cut short: the complete copy stays, under its name.
        if (m_temporary[0] != '\0')
            copy_string(m_kept, sizeof m_kept, m_temporary);
        m_temporary[0] = '\0';
        return error != 0 ? error : DOS_WRITE_FAULT;
    }
    return 0;
}

// Before the file is written in place: a backup that is a link of it is given the old text as
// a file of its own, else writing in place would change it with the file. Where that copy
// cannot be made the save goes on all the same.
void FileWriter::keep_backup_apart() {
    struct stat st;
    if (m_backup[0] == '\0' || ::stat(m_target, &st) != 0 || !is_backup_link(m_backup, st))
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
            m_temporary[0] = '\0';
            sync_directory_of(m_target);
            remove_stale_temporaries(m_target);
        }
    }
    if (!ok && m_error == 0)
        m_error = DOS_WRITE_FAULT;
    if (m_temporary[0] != '\0')
        ::unlink(m_temporary);
    m_temporary[0] = '\0';
    return ok ? 0 : m_error;
}

// The file the bytes are really going to, which is the one the fault hook has to be told about.
const char* FileWriter::written_path() const {
    return m_temporary[0] != '\0' ? m_temporary : m_target;
}

void FileWriter::abandon() {
    // An unfinished append is cut back while the descriptor is still open. A save through a
    // temporary has not touched its target yet, so deleting the temporary is enough.
    if (m_fd >= 0 && m_append_from >= 0)
        (void)!::ftruncate(m_fd, m_append_from);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_anonymous = false;
    if (m_temporary[0] != '\0')
        ::unlink(m_temporary);
    m_temporary[0] = '\0';
    // Works after the name was emptied, because the table is searched by address and not by text.
    track_temporary(m_temporary, false);
}

void remove_temporary_files() {
    // Entries with an empty name are writers whose temporary has already been renamed, deleted or
    // set aside. The files are unlinked without closing them, and the table is left as it is.
    for (const char* name : live_temporaries)
        if (name != nullptr && name[0] != '\0')
            ::unlink(name);
}
