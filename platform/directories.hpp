// Directories: DOS find-first/find-next over one with DOS wild-card meaning, and the current
// directory.
#pragma once

#include "platform/file_attributes.hpp"
#include "platform/file_errors.hpp"

#include <cstddef>
#include <cstdint>

// DOS 4Eh/4Fh over a directory, with DOS wild-card meaning: '?' is one character, '*' any
// run, "*.*" every name, "NAME.*" also NAME; case-sensitive. attributes selects hidden (2)
// and directory (10h) entries besides the normal ones. The buffer is the DOS transfer
// area: byte 21 attribute, 22 time, 24 date, 26 size (little-endian), the name from byte 30,
// cut to fit buffer_size. Names are returned sorted. 0 found, else a DOS error. Bytes 13
// to 20 (reserved by DOS) hold the whole size, which the field at 26 cuts at 4 GiB.
constexpr int FIND_NAME_OFFSET = 30;
int16_t search_first(char* buffer, size_t buffer_size, const char* pattern, int16_t attributes);
int16_t search_next(char* buffer, size_t buffer_size);
// The size of the entry last found into buffer, not cut.
uint64_t found_size(const char* buffer);
// After search_first: how many names the search holds in all (the first included; names
// that vanish meanwhile are skipped, so fewer may come) and the bytes of those names.
int64_t search_size(const char* buffer, size_t& name_bytes);
// Ends a search that was not run to its end, freeing what it holds.
void end_search(const char* buffer);
bool wildcard_match(const char* pattern, const char* name);

int16_t current_directory(char* buffer, size_t buffer_size); // 0 or a DOS error
int16_t set_current_directory(const char* path);             // 0 or a DOS error
// The current directory held open, so that return_to_directory finds it even when its path
// no longer resolves: a handle, or -1. return_to_directory gives 0 or a DOS error and
// releases the handle in every case.
int hold_current_directory();
int16_t return_to_directory(int handle);
void release_directory(int handle);
