// Copies of a file's text that the user did not name: beside the file, else in a private
// folder, never over an earlier copy.
#include "editor/text/spare_copy.hpp"

#include "editor/state/critical_error.hpp"
#include "editor/state/records.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char SPARE_EXTENSION[] = ".save";
constexpr int MOST_NUMBERED = 999;
constexpr size_t LONGEST_ENCODED = 200; // of a name in a private folder, before ".save"

// `base` itself, else base.1, base.2 ...: the first name nothing has.
std::string unused_name(const std::string& base) {
    struct stat st;
    if (::lstat(base.c_str(), &st) != 0 && errno == ENOENT)
        return base;
    for (int n = 1; n <= MOST_NUMBERED; ++n) {
        std::string name = base + "." + std::to_string(n);
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT)
            return name;
    }
    return {};
}

// The file's absolute name as one file name: '%' and '/' written as %25 and %2F.
std::string encoded_name(const char* name) {
    std::string path;
    if (name[0] != '/') {
        char directory[NAME_SIZE];
        if (current_directory(directory, sizeof directory) == 0)
            path = std::string(directory) + "/";
    }
    path += name;
    std::string encoded;
    for (char c : path) {
        if (c == '%')
            encoded += "%25";
        else if (c == '/')
            encoded += "%2F";
        else
            encoded += c;
    }
    if (encoded.size() > LONGEST_ENCODED) // the end of a path tells the most
        encoded = encoded.substr(encoded.size() - LONGEST_ENCODED);
    return encoded;
}
} // namespace

std::string write_spare_copy(const char* name, FileInfo* file, CopyTarget copy, const char* kept) {
    const int16_t failed = critical_error.failed;
    std::string written;
    for (int place = 0; place < 3 && written.empty(); ++place) {
        std::string base = std::string(name) + SPARE_EXTENSION;
        if (place > 0) {
            char directory[NAME_SIZE];
            if (!(place == 1 ? state_directory(directory, sizeof directory)
                             : private_temporary_directory(directory, sizeof directory)))
                continue;
            base = directory + encoded_name(name) + SPARE_EXTENSION;
            copy.private_copy = true;
        }
        std::string candidate = unused_name(base);
        if (candidate.empty())
            continue;
        if (rename_kept_copy(kept, candidate.c_str())) {
            kept = "";
            written = candidate;
            break;
        }
        critical_error.failed = 0;
        if (file != nullptr && write_copy(candidate.c_str(), file, copy) == 0)
            written = candidate;
    }
    if (!written.empty() && kept[0] != '\0')
        ::unlink(kept); // the text is whole in its copy: the hidden one is not needed
    critical_error.failed = failed;
    return written;
}
