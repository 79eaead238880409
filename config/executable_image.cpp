// The kwe executable kwecfg changes, held in memory.
#include "config/executable_image.hpp"

#include "common/configuration_area.hpp"
#include "config/area_finder.hpp"
#include "platform/file_reader.hpp"
#include "platform/file_writer.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The whole file, which must hold size bytes and no more.
bool read_all(FileReader& file, std::vector<uint8_t>& bytes, std::size_t size) {
    bytes.resize(size);
    if (file.read(reinterpret_cast<char*>(bytes.data()), size) != static_cast<long>(size))
        return false;
    // The file must not have grown meanwhile.
    char extra;
    return file.read(&extra, 1) == 0;
}

// A commit renames a temporary file beside the file: the directory must take one.
bool directory_writable(const char* path) {
    char resolved[PATH_MAX];
    // Links are resolved first, so the directory tested is the one that holds the real file.
    if (::realpath(path, resolved) == nullptr)
        return false;
    char* slash = std::strrchr(resolved, '/');
    // For a file directly under the root, cutting at the slash would leave an empty path.
    if (slash == resolved)
        return ::access("/", W_OK) == 0;
    *slash = '\0';
    return ::access(resolved, W_OK) == 0;
}

bool in_area(std::size_t offset, std::size_t length) {
    // Subtracting instead of adding keeps a huge length from wrapping round; the first test keeps
    // the difference from wrapping below zero.
    return offset <= sizeof(ConfigurationArea) && length <= sizeof(ConfigurationArea) - offset;
}
} // namespace

ImageOpen ExecutableImage::open(const char* path) {
    m_path = path;
    m_bytes.clear();
    m_base = -1;
    m_changed = false;
    struct stat st;
    if (::stat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ImageOpen::NOT_FOUND : ImageOpen::CANNOT_OPEN;
    // No write permission bit refuses the file even where access() would let root write it,
    // as the commit's FileWriter does.
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(path, R_OK | W_OK) != 0 ||
        !directory_writable(path))
        return ImageOpen::CANNOT_OPEN;
    if (static_cast<std::size_t>(st.st_size) > MAX_EXECUTABLE_SIZE)
        return ImageOpen::NOT_KWE;
    FileReader file;
    if (file.open(path) != 0 || !read_all(file, m_bytes, static_cast<std::size_t>(st.st_size)))
        return ImageOpen::CANNOT_OPEN;
    m_base = find_area(m_bytes.data(), m_bytes.size());
    if (m_base < 0)
        return ImageOpen::NOT_KWE;
    m_committed_area.assign(m_bytes.begin() + m_base,
                            m_bytes.begin() + m_base + sizeof(ConfigurationArea));
    return ImageOpen::OK;
}

bool ExecutableImage::read_block(std::size_t offset, void* buffer, std::size_t length) const {
    if (m_base < 0 || !in_area(offset, length))
        return false;
    std::memcpy(buffer, m_bytes.data() + m_base + offset, length);
    return true;
}

bool ExecutableImage::write_block(std::size_t offset, const void* buffer, std::size_t length) {
    if (m_base < 0 || !in_area(offset, length))
        return false;
    uint8_t* at = m_bytes.data() + m_base + offset;
    // Writing the bytes already there does not raise m_changed, so a commit after it leaves the
    // file alone.
    if (std::memcmp(at, buffer, length) != 0) {
        std::memcpy(at, buffer, length);
        m_changed = true;
    }
    return true;
}

bool ExecutableImage::commit() {
    if (m_base < 0)
        return false;
    uint8_t* area = m_bytes.data() + m_base;
    if (m_changed && std::memcmp(area, m_committed_area.data(), m_committed_area.size()) == 0)
        m_changed = false;                    // written back as it was
    if (!m_changed && m_damaged_copy.empty()) // a damaged file is written whole again
        return true;
    FileWriter writer;
    bool ok = writer.open(m_path.c_str(), false, true) == 0 &&
              writer.write(m_bytes.data(), m_bytes.size());
    ok = ok ? writer.commit() == 0 : (writer.abandon(), false);
    if (!ok) {
        std::memcpy(area, m_committed_area.data(), m_committed_area.size());
        m_changed = false;
        if (writer.kept_copy()[0] != '\0')
            put_back_after_failure(writer.kept_copy());
        return false;
    }
    std::memcpy(m_committed_area.data(), area, m_committed_area.size());
    m_changed = false;
    if (!m_damaged_copy.empty()) { // the file is whole again: the copy is not needed
        ::unlink(m_damaged_copy.c_str());
        m_damaged_copy.clear();
    }
    return true;
}

// A file written in place (a hard link) that failed on the way may hold part of the new
// bytes: the image, as the file was, is written over it once more. The complete copy the
// failed write kept is removed then, else kept as the only whole executable.
void ExecutableImage::put_back_after_failure(const char* kept) {
    std::string copy = kept;
    FileWriter writer;
    bool ok = writer.open(m_path.c_str(), false, true) == 0 &&
              writer.write(m_bytes.data(), m_bytes.size());
    ok = ok ? writer.commit() == 0 : (writer.abandon(), false);
    if (writer.kept_copy()[0] != '\0' && copy != writer.kept_copy())
        ::unlink(writer.kept_copy()); // the old bytes, which the file was meant to get back
    if (ok) {
        ::unlink(copy.c_str());
        if (!m_damaged_copy.empty() && m_damaged_copy != copy)
            ::unlink(m_damaged_copy.c_str());
        m_damaged_copy.clear();
        return;
    }
    if (!m_damaged_copy.empty() && m_damaged_copy != copy)
        ::unlink(m_damaged_copy.c_str());
    m_damaged_copy = copy;
}

ExecutableImage& exe_file() {
    static ExecutableImage image;
    return image;
}

bool read_block(std::size_t offset, void* buffer, std::size_t length) {
    return exe_file().read_block(offset, buffer, length);
}

bool write_block(std::size_t offset, const void* buffer, std::size_t length) {
    return exe_file().write_block(offset, buffer, length);
}

bool commit_blocks() {
    return exe_file().commit();
}

const char* commit_failed_text() {
    return exe_file().damaged_copy().empty() ? COMMIT_FAILED_TEXT : COMMIT_DAMAGED_TEXT;
}
