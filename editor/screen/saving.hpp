// What the user sees and answers when a file is written: the "Saving" note, the warning of a
// failed save, and the question before writing over a write-protected file. The backup is
// asked for by the store of any command, the question by Save, SaveAs, BlockToFile and
// SaveMacro: this is the lowest floor that all of them share.
#pragma once

#include <cstdint>

struct WindowInfo;

// Writes the window's whole file under `name`, with the "Saving" note on the window's bottom
// row and the warning of a failure; the row is put back. 0 or -1.
int16_t save_to_name(WindowInfo* window, const char* name);
// After a write of `name` that left it damaged (write_damaged_target): the warning that says
// so, and where the whole text is.
void warn_damaged(int row, const char* name);
// The backup due for the window's file, with the same note and warning where it is written as
// a copy. Never fails: a backup that cannot be made is warned of once and then done without.
int16_t make_backup_shown(WindowInfo* window);
// 0 when `name` is not write-protected, or the user wants it overwritten all the same (it is
// then made writable); -1 otherwise, or when its attributes cannot be read or changed.
int16_t confirm_read_only(const char* name, int row);
