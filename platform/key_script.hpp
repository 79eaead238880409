// Key scripts: keys written in the macro-text notation, turned into BIOS readings.
#pragma once

#include "platform/bios_reading.hpp"

#include <string>
#include <string_view>
#include <vector>

// Key names (c+f5, s+a+q, enter) separated by blanks or line ends; literals in double quotes
// with "" standing for one quote; ';' starts a comment to the end of the line.
// False with a message in error for an unknown key name or an unclosed literal.
bool parse_key_script(std::string_view text, std::vector<BiosReading>& keys, std::string& error);

// Reads and parses a key script file. False with a message naming the file in error.
bool read_key_script(const char* path, std::vector<BiosReading>& keys, std::string& error);
