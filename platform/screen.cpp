// Video memory: the one text screen.
#include "platform/screen.hpp"

#include <algorithm>
#include <new>

CellGrid::CellGrid(int rows, int columns)
    : m_cells(static_cast<size_t>(rows) * columns), m_rows(rows), m_columns(columns) {}

bool CellGrid::resize(int rows, int columns) {
    try {
        std::vector<Cell> cells(static_cast<size_t>(rows) * columns);
        m_cells.swap(cells);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_rows = rows;
    m_columns = columns;
    return true;
}

bool Screen::resize(int rows, int columns) {
    rows = std::clamp(rows, MIN_ROWS, MAX_ROWS);
    columns = std::clamp(columns, MIN_COLUMNS, MAX_COLUMNS);
    if (!cells.resize(rows, columns))
        return false;
    ++m_generation;
    if (cursor_row >= rows || cursor_col >= columns)
        cursor_row = cursor_col = -1;
    return true;
}

Screen& video_memory() {
    static Screen screen;
    return screen;
}
