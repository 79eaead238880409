// Opening files: creating the FileInfo, the first window, wild-card arguments.
#pragma once

#include <cstdint>

struct WindowInfo;

enum OpenKind : int16_t { FURTHER_WINDOW = 1, FIRST_WINDOW = 3 };
enum OpenMode : int16_t { BINARY_MODE = 4, TEXT_MODE = 5 };

int16_t create_file(const char* name, int16_t mode, int16_t record_length);
int16_t open_file(const char* name, int16_t kind, int16_t mode, int16_t record_length);
int16_t file_exists(const char* name);

int16_t EditFile(WindowInfo* window);
int16_t EditNextFile(WindowInfo* window); // also run with no window at start-up
