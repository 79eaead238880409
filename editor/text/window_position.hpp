// Keeping windows consistent: the cursor column, and other windows after lines changed.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t set_column(WindowInfo* window, int line_col, int cursor_col);

// The window's cursor line as it stands: the line buffer when it holds this line, else the
// stored text (none on the end-of-file line). Testing the node rather than the file keeps a
// synchronised window on another line of the same file from reading the line edited elsewhere.
struct CursorText {
    const char* text;
    int length;
};
CursorText cursor_line_text(const WindowInfo* window);

// The character of the window's cursor line that covers column col: the column of its first
// cell and its cells. Past the end of the line, on a tab and in a code-page-437 file, col
// itself and one cell.
struct ColumnSpan {
    int first;
    int cells;
};
ColumnSpan character_at(const WindowInfo* window, int col);
// Moves the window's cursor back to the first cell of the character it stands on; true when
// it moved (set_column asked for any repaint that needs).
bool settle_column(WindowInfo* window);
void adjust_windows(WindowInfo* window, int32_t delta);
void copy_window(WindowInfo* destination, const WindowInfo* source);
