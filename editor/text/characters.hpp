// The characters of a file's lines: in a UTF-8 file columns count cells (platform/characters),
// in a code-page-437 file a byte is a character and a column.
#pragma once

#include "platform/characters.hpp"

struct FileInfo;

// Whether a file's text reads as UTF-8 (binary files are always bytes).
bool utf8_text(const FileInfo* file);
// The current file's.
bool utf8_current();
