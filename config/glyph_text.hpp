// Screen texts written in UTF-8 in the source and shown as their code page 437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts utf8 into code page 437 bytes in out (NUL-terminated, cut to size - 1 bytes); a
// character the code page lacks becomes '?'. Returns the length.
std::size_t cp437_text(const char* utf8, char* out, std::size_t size);

// put_text of the converted text.
void put_glyph_text(const char* utf8, int row, int col, uint8_t attr);
