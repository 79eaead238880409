// The key map of the key redefinition screen, printed to a file (F7) or the printer (F8).
#pragma once

#include "config/key_descriptions.hpp"

#include <cstdint>

// Writes every description's listing line to path through a temporary file, then renames it
// over the old one: 0, or -1 with the old file (if any) left as it was.
int write_key_listing(const char* path, const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]);

// F7: asks for the file's name in a pop-up, and whether to overwrite a file of that name.
void print_keys_to_file(const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]);
// F8: sends the listing and a form feed to the printer, counting lines; Esc stops it. Does
// nothing when there is no printer.
void print_keys_to_printer(const KeyDescription (&keys)[KEY_DESCRIPTION_COUNT]);
