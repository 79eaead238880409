// Text encodings of files: UTF-8 or code page 437, and the default a new or ASCII file takes.
#pragma once

#include <cstdint>

// FileInfo encoding values. A FileInfo is created zero-filled: code page 437 until set.
enum TextEncoding : int16_t { ENCODING_CP437 = 0, ENCODING_UTF8 = 1 };

// The encoding of new files, of pure-ASCII and empty ones: UTF-8 when the locale's is,
// else code page 437, unless --encoding set it.
int16_t default_encoding();
void set_default_encoding(int16_t encoding);
