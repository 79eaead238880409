// The working state of one pass of the configuration file reader, and its messages.
#include "config/config_reader_state.hpp"

#include "common/macro_store.hpp"
#include "platform/teletype.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void print_to_teletype(const char* text, std::size_t length) {
    const char* end = text + length;
    while (text < end) {
        const char* line_feed = std::find(text, end, '\n');
        teletype_write(text, static_cast<std::size_t>(line_feed - text));
        if (line_feed == end)
            break;
        teletype_write("\r\n", 2);
        text = line_feed + 1;
    }
}

void start_config_pass(ConfigReader& reader) {
    reader.config_line = 1;
    reader.strokes_free = count_free_records(reader.blocks.macros);
}

void report(ConfigReader& reader, const char* format, ...) {
    reader.print("==> ", 4);
    reader.print(reader.line, std::strlen(reader.line));
    // A message holds at most a token of the line and a fixed text.
    char message[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(message, sizeof message - 1, format, args);
    va_end(args);
    std::size_t length =
        n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof message - 2);
    message[length++] = '\n';
    reader.print(message, length);
}
