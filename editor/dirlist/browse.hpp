// The directory browser: the path check and the framed grid the user picks a file from.
// DirList and LoadMacro share both.
#pragma once

#include <cstddef>
#include <cstdint>

struct WindowInfo;

// Normalises the user's answer in name (a buffer of name_size bytes) and splits off its
// directory part into directory (directory_size bytes): an empty name becomes "*.*"; an
// existing directory gets '/' (if it lacks one) and "*.*" appended and becomes the
// directory; anything else must match at least one entry (a name or a pattern) and its
// directory is the part up to and including the last '/' (empty without one). 0, or -1
// when nothing matches, the result would not fit (names are refused, never cut), or a
// device fault was answered with Quit.
int16_t check_path(char* name, size_t name_size, char* directory, size_t directory_size);

// Lists what name (as check_path left it) matches and lets the user choose. 0 with name
// set to the chosen file's path (directory + entry; a path that still resolves from the
// directory the editor was in), or -1 when the user pressed Esc, the listing failed or
// came out empty, or memory ran out (reported on window's message row). Choosing a
// directory lists "*.*" inside it; the current directory is always the starting one again
// on return. With a window the whole screen is repainted before returning.
int16_t browse(char* name, size_t name_size, const char* directory, WindowInfo* window);
