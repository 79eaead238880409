// Loading a file into a LineList: text lines or fixed-length binary records.
#pragma once

#include <cstdint>

struct FileInfo;

// 0 loaded, 1 loaded in part (memory ran out), -1 not loaded. mode is 5 text or 4 binary;
// for text it receives the line-end mode found.
int16_t load_file(const char* name, FileInfo* file, int16_t& mode, int16_t record_length);
