// The start both installers share: their explanation, a two-item menu and the file's name.
#pragma once

#include "platform/video.hpp"

#include <cstddef>
#include <cstdio>

constexpr std::size_t INSTALL_NAME_ROOM = 4096; // a name of up to 4095 bytes, and its NUL

// Clears the screen, shows texts (rows 1 to 6) and the menu, and waits for '1' or '2'. For '1'
// asks with prompt for the file's name and opens it for reading. Returns the file; nullptr
// after '2' (the screen cleared) or when the file is missing ("File not found.") or cannot be
// opened (cannot_open_text), reported and the screen cleared.
std::FILE* ask_install_file(const TextItem* texts, const char* prompt,
                            const char* cannot_open_text);

// Prints a line break and text, waits for a key and clears the screen.
void install_refused(const char* text);
// Commits the blocks written, then prints three empty lines and success_text (or the
// commit's failure), waits for a key and clears the screen.
void install_done(const char* success_text);
