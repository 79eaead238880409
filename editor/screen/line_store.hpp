// Storing the line buffer as the commands store it: the backup due first, then the text
// model's store, with what the user sees of them.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// What store_line does for a command: the backup due (ModeSettings Backups), the trim, with
// the line painted at once in every window that shows it, the store, and its warning when
// memory ran out; the free-memory figure after a store. 0, or -1 when the store failed.
[[nodiscard]] int16_t store_edited_line(LineNode* node, WindowInfo* window, int16_t trim);

// Writes the line buffer back (tabs compressed, trailing blanks trimmed) before the cursor
// leaves its line: 0, or -1 when the store failed and the cursor must stay where it is.
[[nodiscard]] int16_t write_back(WindowInfo* window);
