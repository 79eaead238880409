// Reading files: from the start in blocks, a FIFO without hanging, parts at once on threads.
#include "platform/file_reader.hpp"

#include "platform/file_calls.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

using file_calls::copy_string;
using file_calls::dos_error;
using file_calls::retry_after;
using file_calls::stamp_from;

namespace {
// Reads a regular file or a FIFO through one descriptor, which open sets up and close resets. The
// read loop fills the caller's buffer as far as it can, offers device faults to the hook under the
// path kept by open, and reports a quiet FIFO as READ_WAITING after one bounded wait. Cached reads
// at an offset leave the descriptor's position alone, and read_stream puts the same reader behind
// a stdio stream.
constexpr int FIFO_WAIT_MS = 100;
} // namespace

int16_t FileReader::open(const char* path) {
    close();
    if (!copy_string(m_path, sizeof m_path, path))
        return DOS_PATH_NOT_FOUND;
    // Not blocking, so that a FIFO without a writer cannot hang the editor.
    while ((m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) < 0)
        if (errno != EINTR && !retry_after(0, path))
            return dos_error(errno, 0);
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Devices and sockets have no end to read to.
        close();
        return DOS_ACCESS_DENIED;
    }
    m_fifo = S_ISFIFO(st.st_mode);
    // A FIFO stays non-blocking because read relies on EAGAIN to notice that no data is there yet.
    if (!m_fifo) {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return 0;
}

// A count below size means the end of the file or, on a FIFO, that nothing more has come yet; 0
// means the end.
long FileReader::read(char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t n = ::read(m_fd, buffer + total, size - total);
        if (n < 0 && m_fifo && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Bytes already received are handed over before any waiting.
            if (total > 0)
                break;
            pollfd wait{m_fd, POLLIN, 0};
            if (::poll(&wait, 1, FIFO_WAIT_MS) == 0)
                return READ_WAITING;
            continue;
        }
        if (n < 0) {
            if (errno == EINTR || retry_after(0, m_path, m_fd))
                continue;
            return -1;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

int64_t FileReader::size() const {
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}

// RWF_NOWAIT takes only what is in memory already, so a short count is normal and the caller has
// to read the rest another way; errors look the same.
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
    // With -1 here a second close does nothing, and open can always begin with one.
    m_fd = -1;
    m_fifo = false;
}

FileStamp FileReader::stamp() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return FileStamp{};
    return stamp_from(st);
}

std::FILE* read_stream(FileReader& reader) {
    cookie_io_functions_t calls{};
    calls.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
        auto& source = *static_cast<FileReader*>(cookie);
        long n;
        // A stdio stream knows no waiting result, so the loop keeps asking until there is data,
        // the end or an error.
        while ((n = source.read(buffer, size)) == READ_WAITING) {
        }
        return n;
    };
    // No close function is given, so fclose leaves the reader open; the reader must outlive the
    // stream.
    return fopencookie(&reader, "r", calls);
}
