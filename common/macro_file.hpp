// The macro file: the MacroBuffer's chain heads and stroke records as 4608 bytes of
// little-endian words, without the marker; and the check a file must pass before it may
// replace the store.
#pragma once

#include "common/configuration_area.hpp"

#include <cstddef>
#include <cstdint>

// Writes the file bytes of buffer into bytes (MACRO_FILE_SIZE of them).
void macro_file_bytes(const MacroBuffer& buffer, uint8_t* bytes);

// True when every chain of buffer can be walked safely: heads and links are records, -1 or
// NO_MACRO; chains pass only records in use and end at -1; no record is reached twice; chain
// records hold KeyCodes 0..511, except a bare placeholder chain {-1, -1}.
bool macro_store_valid(const MacroBuffer& buffer);

// Reads size bytes of a macro file into buffer (its marker is kept) when they are exactly
// MACRO_FILE_SIZE and pass the check; otherwise buffer is not touched and the result is
// false.
bool read_macro_file(const uint8_t* bytes, size_t size, MacroBuffer& buffer);
