// Configuration files as text: the lines the reader takes, as DOS text mode reads them, from
// bytes of code page 437 or from UTF-8.
#pragma once

#include "settings/config_reader_state.hpp"

#include <cstdint>
#include <cstdio>

// Lines are read as DOS text mode reads them: CR LF as LF, and a Ctrl-Z ends the file. A line
// longer than LINE_ROOM - 1 bytes is taken as several lines.
constexpr int LINE_ROOM = 1500;

// What a first pass over a file finds, up to its end or a Ctrl-Z.
struct ConfigTextShape {
    bool utf8 = true;           // valid UTF-8 (ASCII is)
    uint32_t bad_utf8_line = 0; // the first line that is not, counted from 1
    uint64_t longest_line = 0;  // in bytes, without its line end
    uint32_t longest_line_number = 0;
    bool read_error = false;
};

// Scans the stream from where it stands to its end, which it is left at.
ConfigTextShape scan_config_text(std::FILE* file);

// Parses every line of file into the reader's blocks, counting config_line. With decode_utf8
// the file is UTF-8 and each character that code page 437 has is taken as its byte there (a
// byte order mark at the start is skipped; a character the code page lacks stays as its
// UTF-8 bytes); otherwise the bytes are taken as they are. False when reading failed (the
// pass is then incomplete).
bool read_configuration_lines(ConfigReader& reader, std::FILE* file, bool decode_utf8 = false);
