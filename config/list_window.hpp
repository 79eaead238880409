// The scrolling selection list both lists of the key redefinition screen use.
#pragma once

#include <cstdint>

struct ListWindow {
    int box_col;
    int box_row;
    int box_width;
    int box_height;
    int list_row; // the first list line, inside the box
    int list_col;
    int bar_width;
    int visible;
    int count;
    int cursor_line = 0; // the bar's line in the window, from 0
    int current = 0;     // the entry under the bar

    int first_shown() const { return current - cursor_line; }
    int screen_row(int line) const { return box_row + list_row + line; }
    int screen_col() const { return box_col + list_col; }
};

// The moves of the list; false when the key is none of them. Up, Down, PgUp and PgDn.
bool move_in_list(ListWindow& list, int key);

// Draws an entry's text on a line of the list (its bar cells blanked first, in attr).
using ListLine = void (*)(const ListWindow& list, int entry, int line, uint8_t attr);

// Draws the visible lines (lines past the last entry blank) and the bar in highlight.
void draw_list(const ListWindow& list, ListLine draw_line);

// Reads keys, moving the list and its bar, until a key of exits (ending with 0) comes;
// returns it.
int run_list(ListWindow& list, ListLine draw_line, const int* exits);
