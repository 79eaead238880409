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
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
DeviceFaultHook device_fault_hook = nullptr;

bool is_device_fault(int error_number) {
    switch (error_number) {
    case EIO:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ETXTBSY:
        return true;
    default:
        return false;
    }
}

// After a failed call: true when the fault hook asks for the call to be made again.
bool retry_after(int operation) {
    int error_number = errno;
    bool again = is_device_fault(error_number) && device_fault_hook != nullptr &&
                 device_fault_hook(error_number, operation) == 1;
    errno = error_number;
    return again;
}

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
        if (is_device_fault(error_number))
            return operation == 0 ? DOS_READ_FAULT : DOS_WRITE_FAULT;
        return DOS_GENERAL_FAILURE;
    }
}

bool has_wildcard(const char* name) {
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    return std::strpbrk(base, "*?") != nullptr;
}

bool parent_exists(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr || slash == path)
        return true;
    std::string parent(path, static_cast<size_t>(slash - path));
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

int stat_retrying(const char* path, struct stat& st) {
    int result;
    while ((result = ::stat(path, &st)) != 0 && retry_after(0)) {
    }
    return result;
}

// Glob matching of '*' and '?' over the whole name.
bool glob_match(const char* p, const char* s) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s != '\0') {
        if (*p == '?' || (*p != '*' && *p == *s)) {
            ++p;
            ++s;
        } else if (*p == '*') {
            star = p++;
            resume = s;
        } else if (star != nullptr) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

void put_word(char* at, uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

struct Search {
    const char* buffer = nullptr; // the transfer area the search belongs to
    std::string directory;        // with its trailing '/', or empty
    std::vector<std::string> names;
    size_t next = 0;
};

// One search per transfer area; the editor uses a handful of them.
Search searches[8];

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
        const std::string& name = search.names[search.next++];
        std::string path = search.directory + name;
        struct stat st;
        if (stat_retrying(path.c_str(), st) != 0)
            continue;
        std::memset(buffer, 0, std::min<size_t>(buffer_size, FIND_NAME_OFFSET));
        if (buffer_size <= FIND_NAME_OFFSET)
            return DOS_GENERAL_FAILURE;
        struct tm local {};
        localtime_r(&st.st_mtime, &local);
        buffer[21] = static_cast<char>(attributes_of(name.c_str(), st));
        put_word(buffer + 22, static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                                    (local.tm_sec / 2)));
        int year = std::clamp(local.tm_year - 80, 0, 127);
        put_word(buffer + 24,
                 static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday));
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        uint32_t size32 = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
        put_word(buffer + 26, static_cast<uint16_t>(size32 & 0xFFFF));
        put_word(buffer + 28, static_cast<uint16_t>(size32 >> 16));
        size_t room = buffer_size - FIND_NAME_OFFSET - 1;
        size_t n = std::min(room, name.size());
        std::memcpy(buffer + FIND_NAME_OFFSET, name.data(), n);
        buffer[FIND_NAME_OFFSET + n] = '\0';
        return 0;
    }
    search = Search{};
    return DOS_NO_MORE_FILES;
}

bool copy_string(char* destination, size_t size, const char* source) {
    size_t n = std::strlen(source);
    if (n >= size)
        return false;
    std::memcpy(destination, source, n + 1);
    return true;
}

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR || retry_after(1))
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool sync_retrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINVAL || errno == EROFS) // a device or pipe that cannot be synced
            return true;
        if (!retry_after(1))
            return false;
    }
    return true;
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

// Copies a complete file over another in place, keeping the target's inode.
bool copy_into(const char* from, const char* to) {
    int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out;
    while ((out = ::open(to, O_WRONLY | O_TRUNC | O_CLOEXEC)) < 0 && retry_after(1)) {
    }
    bool ok = out >= 0;
    static char block[1 << 16];
    while (ok) {
        ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_all(out, block, static_cast<size_t>(n));
    }
    ok = ok && sync_retrying(out);
    int saved = errno;
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    ::close(in);
    errno = saved;
    return ok;
}
} // namespace

void set_device_fault_hook(DeviceFaultHook hook) {
    device_fault_hook = hook;
}

bool offer_device_fault(int error_number, int operation) {
    return device_fault_hook != nullptr && device_fault_hook(error_number, operation) == 1;
}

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
    if (S_ISDIR(st.st_mode) != ((attributes & ATTR_DIRECTORY) != 0) &&
        (attributes & ATTR_DIRECTORY) != 0)
        return DOS_ACCESS_DENIED;
    mode_t mode = st.st_mode & 07777;
    if (attributes & ATTR_READ_ONLY) {
        mode &= ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        // Writable again as a new file would be: the write bits the umask allows.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode |= 0222 & ~mask;
        if ((mode & 0222) == 0)
            mode |= S_IWUSR;
    }
    while (::chmod(path, mode) != 0)
        if (!retry_after(1))
            return dos_error(errno, 1);
    return 0;
}

bool wildcard_match(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    size_t n = std::strlen(pattern);
    if (n >= 2 && std::strcmp(pattern + n - 2, ".*") == 0) {
        // "NAME.*" stands for NAME with any extension or none.
        std::string base(pattern, n - 2);
        if (glob_match(base.c_str(), name))
            return true;
    } else if (n >= 1 && pattern[n - 1] == '.' && std::strcmp(pattern, "..") != 0 &&
               std::strcmp(pattern, ".") != 0) {
        // "NAME." stands for NAME without an extension.
        std::string base(pattern, n - 1);
        return std::strchr(name, '.') == nullptr && glob_match(base.c_str(), name);
    }
    return glob_match(pattern, name);
}

int16_t search_first(char* buffer, size_t buffer_size, const char* pattern, int16_t attributes) {
    Search& search = search_for(buffer);
    search = Search{};
    search.buffer = buffer;
    const char* slash = std::strrchr(pattern, '/');
    const char* name_pattern = slash == nullptr ? pattern : slash + 1;
    search.directory.assign(pattern, static_cast<size_t>(name_pattern - pattern));
    const char* directory = search.directory.empty() ? "." : search.directory.c_str();
    if (*name_pattern == '\0') {
        search = Search{};
        return DOS_FILE_NOT_FOUND;
    }
    DIR* dir;
    while ((dir = ::opendir(directory)) == nullptr && retry_after(0)) {
    }
    if (dir == nullptr) {
        int16_t error = dos_error(errno, 0);
        search = Search{};
        return error == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : error;
    }
    bool want_hidden = (attributes & ATTR_HIDDEN) != 0;
    bool want_directories = (attributes & ATTR_DIRECTORY) != 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
        if (dots ? !want_directories : (name[0] == '.' && !want_hidden))
            continue;
        if (!wildcard_match(name_pattern, name))
            continue;
        if (!want_directories && entry->d_type == DT_DIR)
            continue;
        if (!want_directories && entry->d_type == DT_UNKNOWN) {
            struct stat st;
            std::string path = search.directory + name;
            if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        search.names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(search.names.begin(), search.names.end());
    if (!want_directories) {
        // Links to directories show as links in readdir; drop them here.
        std::vector<std::string> files;
        for (std::string& name : search.names) {
            struct stat st;
            std::string path = search.directory + name;
            if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                files.push_back(std::move(name));
        }
        search.names = std::move(files);
    }
    int16_t result = deliver(search, buffer, buffer_size);
    return result == DOS_NO_MORE_FILES ? DOS_FILE_NOT_FOUND : result;
}

int16_t search_next(char* buffer, size_t buffer_size) {
    Search& search = search_for(buffer);
    return deliver(search, buffer, buffer_size);
}

int16_t current_directory(char* buffer, size_t buffer_size) {
    while (::getcwd(buffer, buffer_size) == nullptr)
        if (!retry_after(0))
            return dos_error(errno, 0);
    return 0;
}

int16_t set_current_directory(const char* path) {
    while (::chdir(path) != 0)
        if (!retry_after(0)) {
            int16_t error = dos_error(errno, 0);
            return error == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : error;
        }
    return 0;
}

int16_t FileReader::open(const char* path) {
    close();
    // Not blocking, so that a FIFO without a writer cannot hang the editor.
    while ((m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) < 0)
        if (errno != EINTR && !retry_after(0))
            return dos_error(errno, 0);
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) ||
        S_ISSOCK(st.st_mode)) {
        close();
        return DOS_ACCESS_DENIED;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return 0;
}

long FileReader::read(char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t n = ::read(m_fd, buffer + total, size - total);
        if (n < 0) {
            if (errno == EINTR || retry_after(0))
                continue;
            return -1;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

bool FileReader::seek(int64_t offset) {
    return m_fd >= 0 && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

void FileReader::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int16_t FileWriter::open(const char* path, bool append, bool replace_only) {
    abandon();
    m_failed = false;
    m_copy_in_place = false;
    m_error = 0;
    m_used = 0;
    m_written = 0;
    m_started = 0;
    m_append_from = -1;
    m_temporary[0] = '\0';
    if (!copy_string(m_target, sizeof m_target, path))
        return DOS_PATH_NOT_FOUND;

    struct stat st;
    bool exists = stat_retrying(path, st) == 0;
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
            if (errno != EINTR && !retry_after(1))
                return dos_error(errno, 1);
        struct stat opened;
        if (append && ::fstat(m_fd, &opened) == 0 && S_ISREG(opened.st_mode))
            m_append_from = opened.st_size;
        return 0;
    }

    // The temporary file: a hidden name beside the target.
    const char* slash = std::strrchr(m_target, '/');
    size_t directory_length = slash == nullptr ? 0 : static_cast<size_t>(slash - m_target) + 1;
    const char* base = m_target + directory_length;
    std::string temporary(m_target, directory_length);
    temporary += std::strlen(base) <= 200 ? std::string(".") + base + ".XXXXXX" : ".kwe.XXXXXX";
    if (!copy_string(m_temporary, sizeof m_temporary, temporary.c_str()))
        return DOS_PATH_NOT_FOUND;
    while ((m_fd = ::mkostemp(m_temporary, O_CLOEXEC)) < 0) {
        if (errno == EINTR || retry_after(1))
            continue;
        int error_number = errno;
        m_temporary[0] = '\0';
        if (error_number != EACCES && error_number != EPERM && error_number != EROFS)
            return dos_error(error_number, 1);
        if (replace_only)
            return DOS_ACCESS_DENIED;
        // No room for a temporary file in that directory: write the file itself.
        while ((m_fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) < 0)
            if (errno != EINTR && !retry_after(1))
                return dos_error(errno, 1);
        return 0;
    }
    if (exists) {
        ::fchmod(m_fd, st.st_mode & 07777);
        bool foreign = st.st_uid != ::geteuid() || st.st_gid != ::getegid();
        if (foreign && ::fchown(m_fd, st.st_uid, st.st_gid) != 0)
            m_copy_in_place = true;
        if (st.st_nlink > 1)
            m_copy_in_place = true;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    return 0;
}

bool FileWriter::flush_buffer() {
    if (m_used == 0 || m_failed)
        return !m_failed;
    if (!write_all(m_fd, m_buffer, m_used)) {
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
    constexpr int64_t STEP = 8 << 20;
    if (m_written - m_started < STEP)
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
        if (!write_all(m_fd, bytes, size)) {
            m_failed = true;
            m_error = dos_error(errno, 1);
        }
        m_written += static_cast<int64_t>(size);
        start_writeback();
        return !m_failed;
    }
    if (m_used + size > BUFFER_SIZE && !flush_buffer())
        return false;
    std::memcpy(m_buffer + m_used, bytes, size);
    m_used += size;
    return true;
}

int16_t FileWriter::commit() {
    if (m_fd < 0)
        return m_error != 0 ? m_error : DOS_GENERAL_FAILURE;
    bool ok = flush_buffer() && sync_retrying(m_fd);
    if (!ok && m_error == 0)
        m_error = dos_error(errno, 1);
    if (!ok && m_append_from >= 0)
        (void)!::ftruncate(m_fd, m_append_from);
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        m_error = dos_error(errno, 1);
        if (m_append_from >= 0)
            (void)!::truncate(m_target, m_append_from);
    }
    m_fd = -1;
    if (ok && m_temporary[0] != '\0') {
        if (m_copy_in_place) {
            ok = copy_into(m_temporary, m_target);
            if (!ok) {
                // The target may be cut short: keep the complete copy beside it.
                m_error = dos_error(errno, 1);
                m_temporary[0] = '\0';
                return m_error;
            }
            ::unlink(m_temporary);
        } else {
            while (!(ok = ::rename(m_temporary, m_target) == 0) && retry_after(1)) {
            }
            if (!ok)
                m_error = dos_error(errno, 1);
            else
                sync_directory_of(m_target);
        }
    }
    if (!ok) {
        if (m_error == 0)
            m_error = DOS_WRITE_FAULT;
        if (m_temporary[0] != '\0')
            ::unlink(m_temporary);
    }
    m_temporary[0] = '\0';
    return ok ? 0 : m_error;
}

void FileWriter::abandon() {
    if (m_fd >= 0 && m_append_from >= 0)
        (void)!::ftruncate(m_fd, m_append_from);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_temporary[0] != '\0')
        ::unlink(m_temporary);
    m_temporary[0] = '\0';
}
