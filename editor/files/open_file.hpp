// Opening files: creating the FileInfo, the first window, wild-card arguments.
#pragma once

#include "editor/state/records.hpp"

#include <cstdint>

struct WindowInfo;

int16_t create_file(const char* name, int16_t mode, int16_t record_length);
int16_t open_file(const char* name, int16_t kind, int16_t mode, int16_t record_length);
int16_t file_exists(const char* name);
// ".exe" and ".com" files (letters in any case) are always opened binary.
bool is_program(const char* name);

int16_t EditFile(WindowInfo* window);
int16_t EditNextFile(WindowInfo* window); // also run with no window at start-up
