// Fuzz target: any bytes read as a help file. At most 25 lines come out, each NUL-terminated
// within its 81 bytes; a file of short plain lines comes back line for line.
#include "config/help_installer.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int WIDTH = HELP_LINE_SIZE - 1;

// True when every line of the input is shorter than 80 bytes, ends with LF and holds no CR,
// Ctrl-Z or NUL: the reader then gives the lines back as they are.
bool plain_lines(const uint8_t* data, size_t size, int& lines) {
    lines = 0;
    size_t length = 0;
    for (size_t i = 0; i < size; ++i) {
        uint8_t c = data[i];
        if (c == '\r' || c == 0x1A || c == 0)
            return false;
        if (c == '\n') {
            ++lines;
            length = 0;
        } else if (++length >= WIDTH) {
            return false;
        }
    }
    return length == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char lines[HELP_LINES][HELP_LINE_SIZE];
    std::memset(lines, 'x', sizeof lines);
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    int count = read_help_lines(file, lines);
    std::fclose(file);

    if (count < 0 || count > HELP_LINES || (size == 0 && count != 0))
        std::abort();
    for (int i = 0; i < count; ++i)
        if (lines[i][WIDTH] != '\0')
            std::abort();
    int expected = 0;
    if (plain_lines(data, size, expected) && expected <= HELP_LINES) {
        std::string joined;
        for (int i = 0; i < count; ++i)
            joined += std::string(lines[i]) + "\n";
        if (count != expected || joined != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
    }
    return 0;
}
