// Emergency copies: on SIGHUP or SIGTERM every modified file is written beside itself.
#include "editor/files/emergency_save.hpp"

#include "common/printable.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr char EMERGENCY_EXTENSION[] = ".save";
constexpr char UNNAMED[] = "kwe"; // for a file that has no name yet
constexpr int MOST_NUMBERED = 999;
constexpr size_t LONGEST_ENCODED = 200; // of a name in the state directory, before ".save"

struct Written {
    std::string file;
    std::string copy; // empty: no copy could be written
};
std::vector<Written> written;

bool buffer_differs() {
    const EditorStatus& es = editor_status;
    const LineNode* node = es.buffer_node;
    int length = node->text() == nullptr ? 0 : node->length();
    return length != es.buffer_length ||
           (length > 0 && std::memcmp(node->text(), es.line_buffer, length) != 0);
}

// `base` itself, else base.1, base.2 ...: the first name nothing has, so that an earlier
// copy (perhaps the only one of an earlier session's work) is never replaced.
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

// Writes the copy at an unused name from `base`; the name written, or empty.
std::string write_at(const std::string& base, FileInfo* file, const CopyTarget& copy) {
    std::string name = unused_name(base);
    critical_error.failed = 0;
    if (name.empty() || write_copy(name.c_str(), file, copy) != 0)
        name.clear();
    critical_error.failed = 0;
    return name;
}
} // namespace

// Shows nothing and asks nothing: the terminal is going away. The line being edited is
// taken from the line buffer.
void emergency_save() {
    EditorStatus& es = editor_status;
    written.clear();
    for (FileInfo* file = es.file_list; file != nullptr; file = file->next) {
        bool editing = es.buffer_loaded == 1 && es.current_window != nullptr &&
                       es.current_window->file == file && buffer_differs();
        if (!file->modified && !editing)
            continue;
        bool named = file->file_name[0] != '\0';
        const char* name = named ? file->file_name : UNNAMED;
        CopyTarget copy{named ? file->file_name : nullptr, false, true,
                        editing ? es.buffer_node : nullptr};
        std::string where = write_at(std::string(name) + EMERGENCY_EXTENSION, file, copy);
        char directory[NAME_SIZE];
        if (where.empty() && state_directory(directory, sizeof directory)) {
            copy.private_copy = true;
            where = write_at(directory + encoded_name(name) + EMERGENCY_EXTENSION, file, copy);
        }
        written.push_back({name, where});
    }
}

void report_emergency_copies(FILE* out) {
    for (const Written& w : written) {
        if (w.copy.empty())
            std::fprintf(out, "kwe: no emergency copy of '%s' could be written\n",
                         printable(w.file).c_str());
        else
            std::fprintf(out, "kwe: emergency copy of '%s' written to '%s'\n",
                         printable(w.file).c_str(), printable(w.copy).c_str());
    }
}
