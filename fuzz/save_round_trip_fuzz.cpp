// Fuzz target: a file loaded and saved again comes back byte for byte wherever the editor
// keeps bytes: binary records always; text whose line ends are all of one style (a line
// end is added after a last line that had none), long lines included.
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/write_lines.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
std::string directory;

void remove_directory() {
    for (const char* name : {"/in", "/out"})
        unlink((directory + name).c_str());
    rmdir(directory.c_str());
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        std::abort();
}

std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes a save must give back, or false where the editor changes them by design: mixed
// line ends become the file's one style, and a Ctrl-Z ends a text file.
bool kept_text(const std::string& bytes, std::string& expected) {
    if (bytes.find('\x1a') != std::string::npos)
        return false;
    size_t lf = 0;
    size_t crlf = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ++lf;
            crlf += i > 0 && bytes[i - 1] == '\r';
        }
    if (crlf != 0 && crlf != lf)
        return false;
    expected = bytes;
    if (!bytes.empty() && bytes.back() != '\n')
        expected += crlf != 0 ? "\r\n" : "\n";
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (directory.empty()) {
        reset_editor_state();
        char name[] = "/dev/shm/kwe-round-trip-XXXXXX"; // tmpfs: the saves' syncs cost little
        if (mkdtemp(name) == nullptr)
            std::abort();
        directory = name;
        std::atexit(remove_directory);
    }
    use_test_keys("");
    if (size < 2)
        return 0;
    bool binary = data[0] & 1;
    auto record_length = static_cast<int16_t>(1 + data[1] * 4); // 1 to 1021
    // Long lines are what this is about: stretch short inputs into lines past the limit.
    std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[0] & 2)
        for (char& c : bytes)
            if (c == ' ')
                c = 'x';
    if (data[0] & 4)
        bytes = bytes + std::string(1000 + data[1] * 8, 'w') + bytes;

    std::string expected = bytes;
    if (!binary && !kept_text(bytes, expected))
        return 0;
    std::string in = directory + "/in";
    std::string out = directory + "/out";
    put(in, bytes);
    mode_settings.ControlZ = 0;
    auto* file = new FileInfo{};
    int16_t mode = binary ? BINARY_MODE : TEXT_MODE;
    if (load_file(in.c_str(), file, mode, record_length) != 0)
        std::abort();
    file->eol_mode = mode;
    std::strcpy(file->file_name, in.c_str());
    if (write_lines(out.c_str(), 0, file, 1, file->line_count, 0) != 0)
        std::abort();
    if (get(out) != expected)
        std::abort();
    free_file(file);
    return 0;
}
