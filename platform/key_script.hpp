// Key scripts: keys written in the macro-text notation, turned into BIOS readings.
#pragma once

#include "platform/bios_reading.hpp"

#include <string>
#include <string_view>
#include <vector>

// A change of the screen's size written in a script: before the key numbered `before`.
struct ScriptResize {
    size_t before;
    int rows;
    int columns;
};

// Key names (c+f5, s+a+q, enter) separated by blanks or line ends; literals in double quotes
// with "" standing for one quote; ';' starts a comment to the end of the line. "resize=CxR"
// is no key: the screen takes C columns and R rows there (into `resizes`, when given).
// False with a message in error for an unknown key name, an unclosed literal, or a resize
// below 40 x 12 or beyond the largest screen.
bool parse_key_script(std::string_view text, std::vector<BiosReading>& keys, std::string& error,
                      std::vector<ScriptResize>* resizes = nullptr);

// Reads and parses a key script file. False with a message naming the file in error.
bool read_key_script(const char* path, std::vector<BiosReading>& keys, std::string& error,
                     std::vector<ScriptResize>* resizes = nullptr);

// "COLSxROWS" (80x25): true with the numbers when the text is one.
bool parse_screen_size(std::string_view text, int& columns, int& rows);
