// What the system tells of a file: DOS attributes, identity, stamp and kind.
#include "platform/file_attributes.hpp"

#include "platform/file_calls.hpp"
#include "platform/file_errors.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

using file_calls::attributes_of;
using file_calls::dos_error;
using file_calls::retry_after;
using file_calls::stamp_from;
using file_calls::stat_retrying;

namespace {
// Works out DOS attributes, identity and stamps from stat results, and changes nothing on disk but
// permission bits. Reading and writing attributes both start at stat_retrying, so that a device
// fault can be retried, and both take the present attributes from attributes_of; the write checks
// the request against them before it touches the mode. The other queries call stat directly,
// without the fault hook, and turn a failure into false or a stamp with known 0.
bool has_wildcard(const char* name) {
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    return std::strpbrk(base, "*?") != nullptr;
}

// A name without a slash lies in the current directory and one like "/a" in the root, so neither
// needs a stat.
bool parent_exists(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr || slash == path)
        return true;
    std::string parent(path, static_cast<size_t>(slash - path));
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

namespace file_calls {

// A directory returns at once and so never shows as read-only or hidden. A file ".rc" with mode
// 0444 gives 0x20 + 0x01 + 0x02 = 0x23.
int16_t attributes_of(const char* name, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return ATTR_DIRECTORY;
    int16_t attributes = ATTR_ARCHIVE;
    if ((st.st_mode & 0222) == 0)
        attributes |= ATTR_READ_ONLY;
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    if (base[0] == '.')
        attributes |= ATTR_HIDDEN;
    return attributes;
}

FileStamp stamp_from(const struct stat& st) {
    // The time becomes one number: 2 s and 5 ns give 2000000005. The last 1 is the known field.
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, 1};
}

} // namespace file_calls

int16_t read_file_attributes(const char* path, int16_t& attributes) {
    struct stat st;
    if (stat_retrying(path, st) != 0) {
        int16_t error = dos_error(errno, 0);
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
    if ((attributes & (ATTR_HIDDEN | ATTR_SYSTEM)) != (now & (ATTR_HIDDEN | ATTR_SYSTEM)))
        return DOS_ACCESS_DENIED;
    // Only a request to make a directory of something else is refused; leaving the bit out for a
    // directory passes.
    if (S_ISDIR(st.st_mode) != ((attributes & ATTR_DIRECTORY) != 0) &&
        (attributes & ATTR_DIRECTORY) != 0)
        return DOS_ACCESS_DENIED;
    // chmod sets all twelve bits, so the ones not concerned are carried over.
    mode_t mode = st.st_mode & 07777;
    if (attributes & ATTR_READ_ONLY) {
        // 0644 becomes 0444 here; below, 0444 becomes 0644, while a mode with any write bit stays
        // as it is.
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

bool same_file(const char* a, const char* b) {
    struct stat first;
    // An inode number is unique only within its device, so both are compared.
    struct stat second;
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
    // Two stamps of missing files are equal whatever their other fields hold.
    return a.known == b.known &&
           (a.known == 0 || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                             a.modified_ns == b.modified_ns));
}

FileStamp stamp_of(const char* path) {
    struct stat st;
    if (::stat(path, &st) != 0)
        return FileStamp{};
    return stamp_from(st);
}

bool is_special_file(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 &&
           (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode));
}
