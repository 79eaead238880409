// Video memory: the one text screen.
#include "platform/screen.hpp"

#include "platform/cp437.hpp"
#include "platform/unicode.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <new>
#include <unordered_map>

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
// The clusters met so far, and each one's index: a hostile file may bring a great many, and
// a paint must not search them one by one.
struct Clusters {
    std::vector<std::u32string> table;
    std::unordered_map<std::u32string, char32_t> index;
};
Clusters& clusters() {
    static Clusters all;
    return all;
}
} // namespace

char32_t cluster_cell(char32_t base, const char32_t* marks, int count) {
    std::u32string characters(1, base);
    characters.append(marks, static_cast<size_t>(count));
    Clusters& all = clusters();
    if (auto found = all.index.find(characters); found != all.index.end())
        return CLUSTER_CELL | found->second;
    // Beyond a bound (only a hostile file meets it) a character shows without its marks.
    constexpr size_t MOST_CLUSTERS = 1 << 16;
    if (all.table.size() >= MOST_CLUSTERS)
        return unicode_cell(base);
    const auto index = static_cast<char32_t>(all.table.size());
    all.table.push_back(characters);
    all.index.emplace(std::move(characters), index);
    return CLUSTER_CELL | index;
}

const std::u32string& cluster_characters(char32_t cell) {
    static const std::u32string none(1, U' ');
    const auto& table = clusters().table;
    const size_t index = cell & CELL_VALUE;
    return index < table.size() ? table[index] : none;
}

namespace {
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// How a character of a Unicode cell may reach a terminal.
enum class Sendable { AS_IS, MARK, NOT_SENT };

Sendable sendable(char32_t c) {
    if (c < 0x300)
        return c >= 0x80 && c < 0xA0 ? Sendable::NOT_SENT : Sendable::AS_IS; // C1 controls
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) || (c >= 0xFDD0 && c < 0xFDF0) ||
        (c & 0xFFFE) == 0xFFFE)
        return Sendable::NOT_SENT; // no character: a surrogate, a noncharacter, out of range
    // Hangul vowels and finals that terminals join to the syllable before them.
    if ((c >= 0x1160 && c < 0x1200) || (c >= 0xD7B0 && c < 0xD800))
        return Sendable::NOT_SENT;
    if (char_cells(c) != 0)
        return Sendable::AS_IS;
    // What takes no cell here: a combining mark draws on the character before it everywhere;
    // a spacing mark takes a column on some terminals, a variation selector makes some draw
    // the character before it wide, a joiner makes some join two characters into one, a
    // direction mark may reorder the line.
    if (c == 0xFE0E || c == 0xFE0F)
        return Sendable::NOT_SENT;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
        return Sendable::MARK;
    default:
        return Sendable::NOT_SENT;
    }
}

// The base of what shows a Unicode character, then the marks after it; the count.
int shown_base(char32_t c, char32_t* out) {
    if (c < 0x20 || c == 0x7F) {
        out[0] = cp437_to_unicode(static_cast<uint8_t>(c));
        return 1;
    }
    switch (sendable(c)) {
    case Sendable::AS_IS:
        out[0] = c;
        return 1;
    case Sendable::MARK:
        out[0] = ' ';
        out[1] = c;
        return 2;
    case Sendable::NOT_SENT:
        break;
    }
    out[0] = REPLACEMENT_CHARACTER;
    return 1;
}
} // namespace

int shown_characters(char32_t cell, char32_t* out) {
    if (cell < 0x100) {
        out[0] = cp437_to_unicode(static_cast<uint8_t>(cell));
        return 1;
    }
    if (cell & CLUSTER_CELL) {
        const std::u32string& characters = cluster_characters(cell);
        int count = shown_base(characters[0], out);
        if (out[0] == REPLACEMENT_CHARACTER)
            return count;
        for (size_t i = 1; i < characters.size() && count < SHOWN_CHARACTERS; ++i)
            if (sendable(characters[i]) == Sendable::MARK)
                out[count++] = characters[i];
        return count;
    }
    if (cell & WIDE_TAIL)
        return 0;
    return shown_base(cell & CELL_VALUE, out);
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
