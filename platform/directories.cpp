// Directories: find-first/find-next with DOS wild-card meaning, and the current directory.
#include "platform/directories.hpp"

#include "platform/file_calls.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using file_calls::attributes_of;
using file_calls::dos_error;
using file_calls::fault_refused;
using file_calls::retry_after;
using file_calls::stat_retrying;

namespace {
// Glob matching of '*' and '?' over the whole name.
bool glob_match(const char* p, const char* s) {
    // star remembers the latest '*' and resume the place in the name where its run currently ends.
    // On a mismatch the run grows by one character and matching restarts behind the star: "*ab" on
    // "aab" fails at the second 'a', moves resume to 1 and then matches "ab".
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
    // The name is used up here, so what is left of the pattern may only be stars, which match an
    // empty run.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

void put_word(char* at, uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

// Eight bytes from here end at byte 20, just before the attribute at 21.
constexpr int FULL_SIZE_OFFSET = 13;

// The matching names are collected once by search_first and then handed out by position. A null
// buffer marks a free slot.
struct Search {
    const char* buffer = nullptr; // the transfer area the search belongs to
    std::string directory;        // with its trailing '/', or empty
    std::vector<std::string> names;
    size_t next = 0;
};

// One search per transfer area; the editor uses a handful of them.
Search searches[8];

// A buffer keeps its slot until its search ends; otherwise it takes the first free one. With all
// eight taken, slot 0 is cleared and reassigned, which drops the search it held.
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
        // next moves on before the stat, so a name that fails is not tried again by a later call.
        const std::string& name = search.names[search.next++];
        std::string path = search.directory + name;
        struct stat st;
        if (stat_retrying(path.c_str(), st) != 0) {
            if (fault_refused())
                break;
            continue; // gone since the directory was read
        }
        // Clears only the part before the name, and no more than the buffer holds; a buffer
        // without room for a name is refused just after.
        std::memset(buffer, 0, std::min<size_t>(buffer_size, FIND_NAME_OFFSET));
        if (buffer_size <= FIND_NAME_OFFSET)
            return DOS_GENERAL_FAILURE;
        struct tm local {};
        localtime_r(&st.st_mtime, &local);
        buffer[21] = static_cast<char>(attributes_of(name.c_str(), st));
        // Hours take the top 5 bits, minutes 6, and seconds 5 in steps of two: 13:45:30 gives
        // 26624 + 1440 + 15 = 28079.
        put_word(buffer + 22, static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                                    (local.tm_sec / 2)));
        // tm_year counts from 1900 and the DOS year from 1980 in 7 bits, so 2024 is stored as 44.
        // Years outside 1980..2107 are held at the nearer end, keeping their month and day.
        int year = std::clamp(local.tm_year - 80, 0, 127);
        put_word(buffer + 24,
                 static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday));
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        uint32_t size32 = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
        put_word(buffer + 26, static_cast<uint16_t>(size32 & 0xFFFF));
        put_word(buffer + 28, static_cast<uint16_t>(size32 >> 16));
        for (int i = 0; i < 8; ++i)
            buffer[FULL_SIZE_OFFSET + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        // One byte is set aside for the terminator: a 43-byte buffer takes at most 12 bytes of
        // name.
        size_t room = buffer_size - FIND_NAME_OFFSET - 1;
        size_t n = std::min(room, name.size());
        std::memcpy(buffer + FIND_NAME_OFFSET, name.data(), n);
        buffer[FIND_NAME_OFFSET + n] = '\0';
        return 0;
    }
    int16_t result = fault_refused() ? DOS_READ_FAULT : DOS_NO_MORE_FILES;
    // Frees the names and the slot. A further search_next on this buffer claims an empty slot and
    // reports no more files again.
    search = Search{};
    return result;
}
} // namespace

bool wildcard_match(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    size_t n = std::strlen(pattern);
    if (n >= 2 && std::strcmp(pattern + n - 2, ".*") == 0) {
        // "NAME.*" stands for NAME with any extension or none.
        std::string base(pattern, n - 2);
        // A failed match falls through to the whole pattern below: "README.*" accepts "README"
        // here and "README.md" there.
        if (glob_match(base.c_str(), name))
            return true;
    } else if (n >= 1 && pattern[n - 1] == '.' && std::strcmp(pattern, "..") != 0 &&
               std::strcmp(pattern, ".") != 0) {
        // "NAME." stands for NAME without an extension.
        std::string base(pattern, n - 1);
        // The test for a dot is needed because a star also matches dots: for "*." the base "*"
        // alone would accept "a.txt".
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
    while ((dir = ::opendir(directory)) == nullptr && retry_after(0, directory)) {
    }
    if (dir == nullptr) {
        int16_t error = dos_error(errno, 0);
        search = Search{};
        // A directory that is not there is reported as a missing path, which keeps it apart from a
        // search that matched nothing.
        return error == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : error;
    }
    bool want_hidden = (attributes & ATTR_HIDDEN) != 0;
    bool want_directories = (attributes & ATTR_DIRECTORY) != 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
        // "." and ".." depend on the directory attribute alone; other names starting with a dot
        // need the hidden attribute.
        if (dots ? !want_directories : (name[0] == '.' && !want_hidden))
            continue;
        if (!wildcard_match(name_pattern, name))
            continue;
        if (!want_directories && entry->d_type == DT_DIR)
            continue;
        // Some file systems give no type in the entry, so it has to be asked for with stat.
        if (!want_directories && entry->d_type == DT_UNKNOWN) {
            struct stat st;
            std::string path = search.directory + name;
            if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        search.names.emplace_back(name);
    }
    ::closedir(dir);
    // Strings compare byte by byte, so "B" sorts before "a".
    std::sort(search.names.begin(), search.names.end());
    if (!want_directories) {
        // Links to directories show as links in readdir; drop them here.
        std::vector<std::string> files;
        for (std::string& name : search.names) {
            struct stat st;
            std::string path = search.directory + name;
            // stat follows links, which exposes a link to a directory. A name whose stat fails
            // stays in the list, and deliver tests it again.
            if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                files.push_back(std::move(name));
        }
        search.names = std::move(files);
    }
    int16_t result = deliver(search, buffer, buffer_size);
    // A first call that finds nothing has its own DOS error; "no more files" is left to
    // search_next.
    return result == DOS_NO_MORE_FILES ? DOS_FILE_NOT_FOUND : result;
}

int16_t search_next(char* buffer, size_t buffer_size) {
    Search& search = search_for(buffer);
    return deliver(search, buffer, buffer_size);
}

uint64_t found_size(const char* buffer) {
    uint64_t size = 0;
    // Reads from the highest byte down. The cast to uint8_t stops a byte of 80h or more from being
    // sign-extended over the bytes already gathered.
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | static_cast<uint8_t>(buffer[FULL_SIZE_OFFSET + i]);
    return size;
}

int64_t search_size(const char* buffer, size_t& name_bytes) {
    name_bytes = 0;
    // Looks through the slots directly, since search_for would claim one for an unknown buffer. A
    // search that has ended counts as 0 names.
    for (const Search& s : searches)
        if (s.buffer == buffer) {
            for (const std::string& name : s.names)
                name_bytes += name.size();
            return static_cast<int64_t>(s.names.size());
        }
    return 0;
}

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

int hold_current_directory() {
    // O_PATH gives a handle that fchdir accepts without needing read permission on the directory,
    // and O_CLOEXEC keeps it out of programs started later.
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int16_t return_to_directory(int handle) {
    int16_t result = 0;
    while (::fchdir(handle) != 0)
        if (!retry_after(0, ".", handle)) {
            // The error is taken from errno before the handle is closed, as close may change
            // errno.
            result = dos_error(errno, 0);
            break;
        }
    // The handle is used up on failure too, so the caller must not release it again.
    release_directory(handle);
    return result;
}

void release_directory(int handle) {
    // Accepts the -1 that hold_current_directory returns on failure.
    if (handle >= 0)
        ::close(handle);
}
