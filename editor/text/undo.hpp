// The per-file undo stack of removed lines, newest first.
#pragma once

#include <cstdint>

struct FileInfo;

void push_undo(FileInfo* file, const char* text, int16_t length);
