// The headless console: keys from a script, the screen written to a file. For tests.
#pragma once

#include "platform/console.hpp"
#include "platform/key_script.hpp"
#include "platform/screen.hpp"

#include <string>
#include <vector>

// When the keys run out the program ends at once (status 0) without running any editor
// code, after writing the screen dump to screen_path (if not empty). A long command sees a
// break on SIGINT and where the next key of the script is c+c, which is then read as the
// 0000h reading; c+c read while no command polls is an ordinary key.
// The screen keeps the size video memory has; each of `resizes` is handed to the resize
// handler (set_resize_handler) when the keys before it have been read and the next one is
// asked for, as a terminal's resize is.
std::unique_ptr<Console> open_headless_console(std::vector<BiosReading> keys,
                                               std::string screen_path,
                                               std::vector<ScriptResize> resizes = {});

// 2 R + 1 lines for a screen of R rows and C columns (51 at 80 x 25): the rows as UTF-8 text
// (what shows each of the C cells, shown_characters, trailing blanks kept: a wide character
// once, its second half nothing), the rows of attributes (2 C lower-case hex digits each),
// then "cursor ROW COL" (-1 -1 when hidden).
std::string screen_dump(const Screen& screen);
// Writes the dump of video memory row by row from a buffer on the stack: it takes no memory,
// so that it works when none is left.
bool write_screen_dump(const std::string& path);
