// The headless console: keys from a script, the screen written to a file. For tests.
#pragma once

#include "platform/console.hpp"
#include "platform/screen.hpp"

#include <string>
#include <vector>

// When the keys run out the program ends at once (status 0) without running any editor
// code, after writing the screen dump to screen_path (if not empty). A long command sees a
// break on SIGINT and where the next key of the script is c+c, which is then read as the
// 0000h reading; c+c read while no command polls is an ordinary key.
std::unique_ptr<Console> open_headless_console(std::vector<BiosReading> keys,
                                               std::string screen_path);

// 51 lines: the 25 rows as UTF-8 text (80 glyphs each, trailing blanks kept), the 25 rows
// of attributes (160 lower-case hex digits each), then "cursor ROW COL" (-1 -1 when hidden).
std::string screen_dump(const Screen& screen);
bool write_screen_dump(const std::string& path);
