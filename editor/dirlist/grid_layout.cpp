// The browser's grid: how n entries fill at most 5 columns of 9 rows, and how the selection
// bar moves over them, scrolling a column at a time.
#include "editor/dirlist/grid_layout.hpp"

#include "common/function_codes.hpp"

#include <algorithm>

namespace {
// Fills the grid column by column and moves the bar over it. grid_layout fixes the shape once,
// while set_grid_offset recomputes what depends on the scroll position, so offset must change only
// through it. grid_step updates bar and layout together, and the caller compares them with their
// earlier values to see what to repaint.
int32_t ceil_div(int32_t a, int32_t b) {
    return (a + b - 1) / b;
}

void scroll(GridLayout& layout, int32_t columns) {
    set_grid_offset(layout, layout.offset + columns * layout.rows);
}
} // namespace

GridLayout grid_layout(int32_t count, int32_t max_columns, int32_t max_rows) {
    GridLayout layout{};
    layout.max_columns = max_columns;
    layout.max_rows = max_rows;
    layout.count = count;
    layout.rows = std::min(ceil_div(count, max_columns), max_rows);
    layout.columns = std::min(ceil_div(count, layout.rows), max_columns);
    layout.cells = layout.columns * layout.rows;
    layout.extra_columns = count <= layout.cells ? 0 : ceil_div(count - layout.cells, max_rows);
    set_grid_offset(layout, 0);
    return layout;
}

GridBar bar_on_entry(GridLayout& layout, int32_t index) {
    index = std::clamp(index, 0, layout.count - 1);
    const int32_t column = index / layout.rows;
    const int32_t first = std::clamp(column - (layout.columns - 1), 0, layout.extra_columns);
    set_grid_offset(layout, first * layout.rows);
    return {column - first + 1, index % layout.rows + 1};
}

void set_grid_offset(GridLayout& layout, int32_t offset) {
    layout.offset = offset;
    layout.shown = std::min(layout.cells, layout.count - offset);
    // Only the last shown column can be short: 47 entries at offset 9 show 38, so it holds 9 + 38
    // - 45 = 2.
    layout.last_rows = layout.rows + layout.shown - layout.cells;
}

bool more_columns_beyond(const GridLayout& layout) {
    return layout.extra_columns > 0 && layout.offset < layout.rows * layout.extra_columns;
}

GridStep grid_step(GridLayout& layout, GridBar& bar, int16_t function) {
    switch (function) {
    case RTURN:
    case NEXT_LINE:
    case BEG_NEXT_LINE:
        return GridStep::CHOSEN;
    case ABORT_COMMAND:
        return GridStep::CANCELLED;
    case LINE_UP:
        if (bar.row > 1) {
            --bar.row;
            break;
        }
        bar.row = layout.rows;
        if (bar.column > 1)
            --bar.column;
        else if (layout.offset > 0 && layout.extra_columns > 0)
            scroll(layout, -1);
        break;
    case LINE_DOWN:
        // The last column stops at last_rows, the others at rows. Past the final entry the bar
        // returns to row 1 of its column.
        if (bar.row < layout.last_rows || (bar.row < layout.rows && bar.column != layout.columns)) {
            ++bar.row;
            break;
        }
        bar.row = 1;
        if (bar.column < layout.columns)
            ++bar.column;
        else if (more_columns_beyond(layout))
            scroll(layout, 1);
        break;
    case CHAR_RIGHT:
        if (bar.column < layout.columns)
            ++bar.column;
        else if (more_columns_beyond(layout))
            scroll(layout, 1);
        // Stepping or scrolling right can land beside a short column, so row 5 drops to row 2 when
        // last_rows is 2.
        if (bar.column == layout.columns && bar.row > layout.last_rows)
            bar.row = layout.last_rows;
        break;
    case CHAR_LEFT:
        if (bar.column > 1)
            --bar.column;
        else if (layout.offset > 0)
            scroll(layout, -1);
        break;
    case SCREEN_DOWN:
        bar.row = bar.column == layout.columns ? layout.last_rows : layout.rows;
        break;
    case SCREEN_UP:
        bar.row = 1;
        break;
    case END_OF_LINE:
        bar.column = layout.columns;
        bar.row = layout.last_rows;
        break;
    case BEG_OF_LINE:
        bar.column = 1;
        bar.row = 1;
        break;
    default:
        break;
    }
    return GridStep::MOVED;
}
