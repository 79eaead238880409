// The status line: mode indicators, counts, free memory and the search status field.
#pragma once

#include <cstddef>
#include <cstdint>

struct WindowInfo;

void paint_status_line();
// A free-memory figure for its 8-column field: bytes, else K, M or G when wider.
void format_memory(uint64_t bytes, char* text, size_t size);
// A count for a field of width columns: in decimal when it fits, else in thousands (K),
// millions (M) ... with a tenth where there is room (12,345,678 is 12.3M), cut, never rounded
// up; '#' over the whole field when no form fits.
void format_count(int64_t n, int width, char* text, size_t size);
// Blanks the mode fields from "Tabs=" up to the character field and writes them again.
void show_mode_fields();
void show_file_count(int n);
void show_window_count(int n);
void show_free_memory();
void show_tab_modes();
void show_indent();
void show_case();
void show_sync();
void show_wrap();
void show_trailing();
void show_control_z();
void show_insert();
// A character and its code in the character field; " =   " for -1 (past the end of a line).
void show_character_field(int ch);
// A character of a UTF-8 file and its code point, over the cells up to the trailing-blanks
// readout; where they are not there, as show_character_field shows the character's first byte.
void show_code_point_field(char32_t code_point, uint8_t first_byte);
// Writes one of the 10-column search words at column 67 of the status line.
void show_search_status(const char* word, uint8_t attr);
