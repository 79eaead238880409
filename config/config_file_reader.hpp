// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#pragma once

#include "config/config_reader_state.hpp"

#include <cstdio>

// Lines are read as DOS text mode reads them: CR LF as LF, and a Ctrl-Z ends the file. A line
// longer than LINE_ROOM - 1 bytes is taken as several lines.
constexpr int LINE_ROOM = 1500;

// Parses every line of file into the reader's blocks, counting config_line. False when
// reading failed (the pass is then incomplete).
bool read_configuration_lines(ConfigReader& reader, std::FILE* file);

// Asks for the file's name, applies it line by line and commits the blocks. Only a regular
// file is read; a read error ends the pass without a commit.
void read_configuration_file();
