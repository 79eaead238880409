// Storing the line buffer as the commands store it: the backup due first, then the text
// model's store, with what the user sees of them.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// What store_line does for a command: the backup due (ModeSettings Backups), the trim, with
// the line painted at once in every window that shows it, the store, and its warning when
// memory ran out; the free-memory figure after a store. 0, or -1 when the store failed: the
// buffer is then dropped and the line, which keeps its stored text, is shown again (for the
// steps of a command that works through other lines than the cursor's).
[[nodiscard]] int16_t store_edited_line(LineNode* node, WindowInfo* window, int16_t trim);

// Writes the line buffer back (tabs compressed, trailing blanks trimmed) before the cursor
// leaves its line: 0, or -1 when the store failed and the cursor must stay where it is. When
// the line is the current window's cursor line its edit then stays in the buffer, and on the
// screen, for the user to store or save later; any other line keeps its stored text, as
// store_edited_line leaves it.
[[nodiscard]] int16_t write_back(WindowInfo* window);
