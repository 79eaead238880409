// The kwe executable kwecfg changes: held in memory from start-up, its configuration area
// read and written block by block, and each operation committed as one safe replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ImageOpen {
    OK,
    NOT_FOUND,   // no file of that name
    CANNOT_OPEN, // not a regular file, not readable, or no replacement possible
    NOT_KWE,     // no configuration area, or more than one
};

class ExecutableImage {
public:
    // Reads the whole file and finds its configuration area. Replacing the file must be
    // possible (file and directory writable), as every commit replaces it.
    ImageOpen open(const char* path);

    // Copies length bytes at offset from the start of the configuration area (a layout offset
    // such as MODES_OFFSET) into buffer, or buffer into the image. False, nothing copied,
    // when the range leaves the area.
    bool read_block(std::size_t offset, void* buffer, std::size_t length) const;
    bool write_block(std::size_t offset, const void* buffer, std::size_t length);

    // True when the image differs from the file as last read or committed.
    bool changed() const { return m_changed; }
    // Replaces the file by the image through a temporary file beside it (all bytes written
    // and synced, mode and owner kept, then renamed; a hard-linked file is written in place
    // from that copy). Nothing is written when nothing changed. On failure the image is as
    // the file was, the temporary removed, and false returned; a file written in place that
    // failed half-way gets its old bytes back, and only where that fails too is it left
    // damaged, with the complete copy kept (damaged_copy).
    bool commit();
    // The complete copy of a file left damaged by a failed commit, until a commit succeeds;
    // empty when the file is whole.
    const std::string& damaged_copy() const { return m_damaged_copy; }

    const std::string& path() const { return m_path; }
    long area_offset() const { return m_base; }

private:
    void put_back_after_failure(const char* kept);

    std::string m_path;
    std::string m_damaged_copy;
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_committed_area; // the area as the file holds it
    long m_base = -1;
    bool m_changed = false;
};

// The one executable of a kwecfg run.
ExecutableImage& exe_file();

// The block access every operation uses, on exe_file(). An operation ends with commit_blocks
// where its last write_block stands: false when the file could not be replaced, and the
// operation then shows COMMIT_FAILED_TEXT where its success text would stand.
bool read_block(std::size_t offset, void* buffer, std::size_t length);
bool write_block(std::size_t offset, const void* buffer, std::size_t length);
bool commit_blocks();

inline constexpr char COMMIT_FAILED_TEXT[] =
    "Cannot write executable file.  Press any key to continue.";
inline constexpr char COMMIT_DAMAGED_TEXT[] =
    "Executable may be damaged: a complete copy is named at exit.  Press a key.";
// The text for a failed commit_blocks: COMMIT_FAILED_TEXT, or COMMIT_DAMAGED_TEXT when the
// file is left damaged.
const char* commit_failed_text();
