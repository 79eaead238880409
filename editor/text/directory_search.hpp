// Files by name at the editor level: directory searches and the current directory, giving up
// after a critical error, and the parts of a name that the editor looks at.
#pragma once

#include <cstdint>

// The search record is a find_data buffer of FIND_DATA_SIZE bytes (editor_status.hpp); the
// name found is at FOUND_NAME. 0 a name found, a DOS error code, or -1 after a critical error.
[[nodiscard]] int16_t find_first(char* buffer, const char* pattern, int16_t attributes);
[[nodiscard]] int16_t find_next(char* buffer);

// drive is kept for the callers' sake: there are no drives, 0 (the default) is the only one.
[[nodiscard]] int16_t get_current_directory(int16_t drive, char* buffer, int buffer_size);
[[nodiscard]] int16_t change_directory(const char* path);

// The extension of the last part of a path: from its last '.', or null when it has none. A
// leading '.' (a hidden file such as .profile) belongs to the name, not to an extension.
const char* file_extension(const char* name);
