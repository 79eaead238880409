// Fuzz target: any file loads, in text or binary mode, into a well-formed line list that
// holds every byte of it (text mode: every byte but the line ends it removes).
#include "editor/files/open_file.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// The text a line list stands for: each line, and after it the line end it was cut at.
// Without the line ends that the loader removes, the bytes must come out as they went in.
std::string without_line_ends(const std::string& bytes) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        bool end = i == bytes.size();
        if (!end && bytes[i] != '\n')
            continue;
        size_t stop = i;
        if (!end && stop > start && bytes[stop - 1] == '\r')
            --stop;
        out.append(bytes, start, stop - start);
        start = i + 1;
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        reset_editor_state();
        ready = true;
    }
    use_test_keys(""); // a message about a failed load is answered with Esc
    if (size < 2)
        return 0;
    bool binary = data[0] & 1;
    int16_t record_length = static_cast<int16_t>(data[1] * 5 - 20); // some out of range
    std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    int fd = memfd_create("load", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    std::string name = "/proc/self/fd/" + std::to_string(fd);
    auto* file = new FileInfo{};
    int16_t mode = binary ? BINARY_MODE : TEXT_MODE;
    if (load_file(name.c_str(), file, mode, record_length) != 0)
        std::abort();
    std::string joined;
    int32_t count = 0;
    size_t longest = binary ? 1024 : 1023;
    for (LineNode* n = file->first_line; !is_sentinel(n); n = n->next()) {
        if (n->next()->prev() != n || n->dirty() != 0 || n->length() < 0 ||
            static_cast<size_t>(n->length()) > longest ||
            (n->length() == 0) != (n->text() == nullptr))
            std::abort();
        joined.append(n->text() == nullptr ? "" : n->text(), n->length());
        ++count;
    }
    if (count != file->line_count || file->last_line->next() != nullptr)
        std::abort();
    if (binary ? joined != bytes : joined != without_line_ends(bytes))
        std::abort();
    free_file(file);
    close(fd);
    return 0;
}
