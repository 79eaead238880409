// The current-line buffer: every edit of a line passes through it.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

void load_line(LineNode* node);
// Whether a store into node has anything to store: the buffer holds a line and node is not
// the end-of-file sentinel.
bool line_to_store(const LineNode* node);
// The trim a store makes first, where trim is set, TrimTrailingBlanks is on and the file is
// not binary: the buffer's trailing spaces go, and its trailing tabs with InflateTabs on
// (none from a line whose file line goes on in the next, LineNode no_line_end). The file is then to
// be repainted (display_state 3): the command settles that by painting the line at once. True when
// the trim ran, as it does on those conditions even when nothing was removed.
bool trim_line_buffer(const LineNode* node, WindowInfo* window, int16_t trim);
// Writes the buffer back into node, trimmed as trim_line_buffer trims: 0, also when there was
// nothing to store, the buffer then empty; or -1 when memory ran out: the line keeps its old
// text and the buffer stays loaded with the edit, the line's true text still. The backup due
// before a store, and what the user sees of it, are the command's (screen/line_store).
[[nodiscard]] int16_t store_line(LineNode* node, WindowInfo* window, int16_t trim);
