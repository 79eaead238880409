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

namespace {
std::vector<std::u32string>& clusters() {
    static std::vector<std::u32string> table;
    return table;
}
} // namespace

char32_t cluster_cell(char32_t base, const char32_t* marks, int count) {
    std::u32string characters(1, base);
    characters.append(marks, static_cast<size_t>(count));
    auto& table = clusters();
    // Few clusters are ever on a screen; the newest are the likeliest to come again.
    for (size_t i = table.size(); i-- > 0;)
        if (table[i] == characters)
            return CLUSTER_CELL | static_cast<char32_t>(i);
    if (table.size() > CELL_VALUE)
        return unicode_cell(base);
    table.push_back(std::move(characters));
    return CLUSTER_CELL | static_cast<char32_t>(table.size() - 1);
}

const std::u32string& cluster_characters(char32_t cell) {
    static const std::u32string none(1, U' ');
    const auto& table = clusters();
    const size_t index = cell & CELL_VALUE;
    return index < table.size() ? table[index] : none;
}

Screen& video_memory() {
    static Screen screen;
    return screen;
}

void scroll_cells(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    Screen& screen = video_memory();
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, screen.rows() - 1);
    right = std::min(right, screen.cols() - 1);
    if (top > bottom || left > right || lines == 0)
        return;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int by = std::min(lines < 0 ? -lines : lines, height);
    const Cell blank{' ', attr};
    if (lines > 0) {
        for (int row = top; row + by <= bottom; ++row)
            std::copy_n(&screen.cells[row + by][left], width, &screen.cells[row][left]);
        for (int row = bottom - by + 1; row <= bottom; ++row)
            std::fill_n(&screen.cells[row][left], width, blank);
    } else {
        for (int row = bottom; row - by >= top; --row)
            std::copy_n(&screen.cells[row - by][left], width, &screen.cells[row][left]);
        for (int row = top; row < top + by; ++row)
            std::fill_n(&screen.cells[row][left], width, blank);
    }
}
