// BlockUpperCase, BlockLowerCase, BlockRot13, BlockFixUUE and BlockStripHiBit: one byte
// map each, applied once to every byte of the block. In a UTF-8 file the case transforms map
// characters (simple, one for one) instead; the others keep to their bytes.
#pragma once

#include <cstdint>

struct WindowInfo;

// What command's map makes of the byte c.
uint8_t transformed_byte(int16_t command, uint8_t c);

// A UTF-8 line transformed from column first to column last (a character counts by the column
// it starts at; tab, when not 0, sets the tab stops of an inflated tab) into out, of at most
// limit bytes: a case mapping that would pass it leaves its character as it was, and sets kept.
// The bytes of out.
int transformed_utf8(int16_t command, const char* text, int length, int first, int last, int tab,
                     int limit, char* out, bool& kept);

int16_t block_transform(WindowInfo* window);
