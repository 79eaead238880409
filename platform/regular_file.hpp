// Reading a regular file, and nothing else, in as few system calls as it takes: an open, one
// fstat, the reads to the end and a close. For looking through many files in a row.
#pragma once

#include <cstddef>

class RegularFile {
public:
    enum Opened { OPENED, NOT_REGULAR, FAILED };

    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile() { close(); }

    // NOT_REGULAR for a FIFO, a device, a directory or a socket: it is closed at once, and
    // nothing waits for it (not even a FIFO without a writer). FAILED when it cannot be opened.
    Opened open(const char* path);
    // Bytes read (0 at the end), or -1 on an error. Reads until size bytes or the end.
    long read(char* buffer, size_t size);
    void close();

private:
    int m_fd = -1;
};
