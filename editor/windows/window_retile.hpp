// Fitting the windows to a screen that changed size.
#pragma once

// Called once display_info holds the new size, with the text area the windows tiled before
// (its rows, from row 0, and its columns). The visible windows keep their order and their
// share of the rows and columns: every boundary between them is scaled to the new size and
// rounded, but never so far that a window loses its header and one text row, or a window
// beside another its last few columns. Where the screen cannot give every window that much,
// windows are hidden (never the current one), each giving its area to a neighbour as a
// closed window does, until the rest fit. Hidden windows take the whole text area. Every
// window keeps its cursor on its line and column; rulers, page sizes and the vertical flag
// follow the new areas.
void retile_windows(int old_text_rows, int old_columns);

// The fewest text columns a window beside another keeps in a resize.
constexpr int MIN_RETILED_WIDTH = 5;
