// Code page 437: the glyph of every byte as a Unicode code point, and UTF-8 output.
#pragma once

#include <string>

extern const char16_t CP437_TO_UNICODE[256];

void append_utf8(std::string& out, char32_t c);
