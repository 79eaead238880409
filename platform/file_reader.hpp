// Reading files: from the start in blocks, a FIFO without hanging, and parts of a big file at
// once on threads.
#pragma once

#include "platform/file_attributes.hpp"
#include "platform/file_errors.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// The open reader as a stdio stream, for readers that take a character at a time: it reads
// through reader, which must stay open until the stream is closed (fclose leaves reader
// open). A failed read shows in ferror. Null when no stream could be made.
std::FILE* read_stream(FileReader& reader);
