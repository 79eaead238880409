// The working state of one pass of the configuration file reader, and its messages.
#pragma once

#include "config/config_blocks.hpp"

#include <cstddef>
#include <cstdint>

// Where the reader's text goes: the teletype by default, a line feed as CR LF.
using ConfigPrint = void (*)(const char* text, std::size_t length);
void print_to_teletype(const char* text, std::size_t length);

struct ConfigReader {
    ConfigBlocks blocks;
    uint32_t config_line = 1;
    // Free stroke records, plus the placeholder of the macro being read.
    int strokes_free = 0;
    const char* line = ""; // the line being parsed, NUL-terminated, for the echo
    ConfigPrint print = print_to_teletype;
};

// Takes the blocks as they are (read from the executable, or set up by a test) and counts
// the free stroke records.
void start_config_pass(ConfigReader& reader);

// Prints the echo "==> " and the line as read (up to a NUL), then the message made from
// format and a line break.
void report(ConfigReader& reader, const char* format, ...) __attribute__((format(printf, 2, 3)));
