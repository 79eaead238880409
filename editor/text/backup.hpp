// The ".bak" copy: the file as loaded, linked, or written from the lines as stored at the
// file's first change.
#pragma once

#include <cstdint>

struct FileInfo;
struct WindowInfo;

int16_t make_backup(WindowInfo* window);
void make_backup_name(FileInfo* file);
