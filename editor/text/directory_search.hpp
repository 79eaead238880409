// Directory searches and the current directory at the editor level, giving up after a
// critical error.
#pragma once

#include <cstdint>

// The search record is a find_data buffer of FIND_DATA_SIZE bytes (editor_status.hpp); the
// name found is at FOUND_NAME. 0 a name found, a DOS error code, or -1 after a critical error.
int16_t find_first(char* buffer, const char* pattern, int16_t attributes);
int16_t find_next(char* buffer);

// drive is kept for the callers' sake: there are no drives, 0 (the default) is the only one.
int16_t get_current_directory(int16_t drive, char* buffer, int buffer_size);
int16_t change_directory(const char* path);
