// The browser's grid: how n entries fill at most 5 columns of 9 rows (fewer on a small
// screen), and how the selection bar moves over them, scrolling a column at a time.
#pragma once

#include <cstdint>

constexpr int32_t GRID_MAX_COLUMNS = 5;
constexpr int32_t GRID_MAX_ROWS = 9;

struct GridLayout {
    int32_t max_columns;   // columns of names the frame holds
    int32_t max_rows;      // names a column holds
    int32_t count;         // entries listed
    int32_t rows;          // entries per column
    int32_t columns;       // columns shown
    int32_t cells;         // columns * rows
    int32_t offset;        // index of the first shown entry, a multiple of rows
    int32_t shown;         // entries visible from offset
    int32_t last_rows;     // entries in the last shown column
    int32_t extra_columns; // columns beyond the window when offset is 0
};

// The layout of count (at least 1) entries at offset 0.
GridLayout grid_layout(int32_t count, int32_t max_columns = GRID_MAX_COLUMNS,
                       int32_t max_rows = GRID_MAX_ROWS);
void set_grid_offset(GridLayout& layout, int32_t offset);
// More columns lie beyond the window on the right.
bool more_columns_beyond(const GridLayout& layout);

// The bar: grid column and row, both from 1.
struct GridBar {
    int32_t column;
    int32_t row;
};

inline int32_t entry_at(const GridLayout& layout, GridBar bar) {
    return layout.offset + layout.rows * (bar.column - 1) + bar.row - 1;
}

// The bar on entry index, the grid scrolled as little as shows its column.
GridBar bar_on_entry(GridLayout& layout, int32_t index);

enum class GridStep { MOVED, CHOSEN, CANCELLED };

// One command of the selection loop (a FunctionCode; others do nothing); may scroll.
GridStep grid_step(GridLayout& layout, GridBar& bar, int16_t function);
