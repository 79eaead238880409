// Undoing: the edits still in the line buffer (AbortCommand, UndoLine), and deleted lines
// (UndoDelete).
#pragma once

#include <cstdint>

struct WindowInfo;

// AbortCommand and UndoLine: the cursor line back to its stored text.
int16_t undo_line(WindowInfo* window);
int16_t UndoDelete(WindowInfo* window);
