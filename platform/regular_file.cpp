// Reading a regular file, and nothing else, in as few system calls as it takes.
#include "platform/regular_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::Opened RegularFile::open(const char* path) {
    close();
    // Not blocking and not taking a terminal, whatever the name turns out to be; for a
    // regular file O_NONBLOCK changes nothing.
    while ((m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) < 0)
        if (errno != EINTR)
            return FAILED;
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        close();
        return FAILED;
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        return NOT_REGULAR;
    }
    return OPENED;
}

long RegularFile::read(char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t n = ::read(m_fd, buffer + total, size - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

void RegularFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
