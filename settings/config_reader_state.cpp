// The working state of one pass of the configuration file reader, and its messages.
#include "settings/config_reader_state.hpp"

#include "common/macro_store.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void start_config_pass(ConfigReader& reader) {
    reader.config_line = 1;
    reader.strokes_free = count_free_records(reader.blocks.macros);
    reader.reports = 0;
    reader.next_record = -1;
}

void report(ConfigReader& reader, const char* format, ...) {
    if (reader.reports++ >= reader.report_limit)
        return;
    // A message holds at most a token of the line and a fixed text.
    char message[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(message, sizeof message - 1, format, args);
    va_end(args);
    std::size_t length =
        n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof message - 2);
    if (reader.on_report != nullptr) {
        reader.on_report(reader, std::string_view(message, length));
        return;
    }
    if (reader.print == nullptr)
        return;
    reader.print("==> ", 4);
    reader.print(reader.line, std::strlen(reader.line));
    message[length++] = '\n';
    reader.print(message, length);
}
