// Code page 437: the PC's character set, to and from Unicode, and ASCII stand-ins.
#pragma once

#include <cstddef>
#include <cstdint>

// The glyph the PC shows for a byte, control bytes included (00 and FF show as a space).
char32_t cp437_to_unicode(uint8_t byte);

// The byte whose glyph is `code_point` (with a few look-alike aliases); false when the
// code page has no such glyph.
bool cp437_from_unicode(char32_t code_point, uint8_t& byte);

// A printable ASCII character that resembles the byte's glyph, for terminals that cannot
// show Unicode.
char cp437_ascii_stand_in(uint8_t byte);

// Appends the UTF-8 encoding of `code_point` to `out` (room for 4 bytes); returns the count.
size_t encode_utf8(char32_t code_point, char* out);
