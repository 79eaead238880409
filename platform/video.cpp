// Drawing primitives over video memory.
#include "platform/video.hpp"

#include "platform/characters.hpp"
#include "platform/screen.hpp"
#include "platform/unicode.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Draws into the grid of cells that video_memory() returns. Text, boxes and restored cells reach
// the grid through put_char and put_cell, which drop a position off the screen and count each cell
// they store; set_cell_attributes does its own check and count. Saved rows live in the caller's
// buffer, while saved areas live in a fixed stack here, so areas come back in the reverse order of
// saving. The counter and the stack are plain variables without a lock, so drawing belongs on one
// thread.
uint64_t cell_count = 0;

// Reads the size on each call, so a resize counts from the next cell on. The column comes first
// here, whereas the string functions take the row first.
bool on_screen(int col, int row) {
    const Screen& screen = video_memory();
    return row >= 0 && row < screen.rows() && col >= 0 && col < screen.cols();
}

int screen_columns() {
    return video_memory().cols();
}

// Code page 437 single-line frame characters.
constexpr uint8_t BOX_TOP_LEFT = 218;
constexpr uint8_t BOX_HORIZONTAL = 196;
constexpr uint8_t BOX_TOP_RIGHT = 191;
constexpr uint8_t BOX_VERTICAL = 179;
constexpr uint8_t BOX_BOTTOM_LEFT = 192;
constexpr uint8_t BOX_BOTTOM_RIGHT = 217;

// The cells are packed row by row at the width of the rectangle, not of the screen: a 10 x 3 area
// fills the first 30 entries.
struct SavedArea {
    int col, row, width, height;
    Cell cells[Screen::CLASSIC_ROWS * Screen::CLASSIC_COLUMNS];
};
SavedArea saved_areas[SAVED_AREA_DEPTH];
// Also the index of the next free slot; the area saved last is at saved_count - 1.
int saved_count = 0;
} // namespace

void put_char(uint8_t ch, int col, int row, uint8_t attr) {
    if (on_screen(col, row)) {
        video_memory().cells[row][col] = {ch, attr};
        ++cell_count;
    }
}

void put_cell(char32_t character, int col, int row, uint8_t attr) {
    if (on_screen(col, row)) {
        video_memory().cells[row][col] = {character, attr};
        ++cell_count;
    }
}

int put_character(char32_t code_point, const char32_t* marks, int count, int col, int row,
                  uint8_t attr) {
    // Below U+0300 the width lookup is skipped. The minimum of 1 gives a cell to a character whose
    // own width is zero, so the caller's column still advances.
    const int cells = code_point < 0x300 ? 1 : std::max(char_cells(code_point), 1);
    // On 80 columns a wide character at column 79 has no room for its tail, so it becomes one
    // blank.
    if (cells == 2 && col + 1 >= screen_columns()) {
        put_char(' ', col, row, attr);
        return 1;
    }
    put_cell(count > 0 ? cluster_cell(code_point, marks, count) : unicode_cell(code_point), col,
             row, attr);
    if (cells == 2)
        put_cell(WIDE_TAIL, col + 1, row, attr);
    return cells;
}

int put_utf8_string(const char* text, int row, int col, uint8_t attr) {
    if (text == nullptr)
        return 0;
    const int length = static_cast<int>(std::strcspn(text, "\n"));
    const int start = col;
    char32_t marks[8];
    // i counts bytes and col counts cells: a wide character of three bytes without marks moves i
    // by 3 and col by 2.
    for (int i = 0; i < length && col < screen_columns();) {
        const TextChar c = text_char(text, length, i, true);
        if (c.bytes == 1) { // ASCII, or a byte that starts no sequence: its glyph
            put_char(static_cast<uint8_t>(text[i]), col++, row, attr);
        } else {
            const int count = char_marks(text + i, c, marks, 8);
            col += put_character(c.code, marks, count, col, row, attr);
        }
        i += c.bytes;
    }
    return col - start;
}

void put_string(const char* text, int row, int col, uint8_t attr) {
    if (text == nullptr)
        return;
    // A negative col uses up characters without showing them: "abc" from column -2 puts only "c"
    // on the screen, at column 0.
    for (const int end = screen_columns(); *text != '\0' && *text != '\n' && col < end;
         ++text, ++col)
        put_char(static_cast<uint8_t>(*text), col, row, attr);
}

void clear_to_end(int col, int row, uint8_t attr) {
    for (const int end = screen_columns(); col < end; ++col)
        put_char(' ', col, row, attr);
}

void set_cell_attributes(int col, int row, int count, uint8_t attr) {
    for (int i = 0; i < std::max(count, 1); ++i)
        if (on_screen(col + i, row)) {
            video_memory().cells[row][col + i].attribute = attr;
            ++cell_count;
        }
}

void save_row(int col, int row, uint8_t* buffer) {
    for (int i = 0; i < Screen::MAX_COLUMNS && col + i < screen_columns(); ++i) {
        // A position off the screen is saved as a default Cell, so the buffer holds defined bytes
        // there.
        Cell cell = on_screen(col + i, row) ? video_memory().cells[row][col + i] : Cell{};
        // Copied bytewise because records of 5 bytes leave the 4-byte value unaligned.
        std::memcpy(buffer + ROW_CELL_BYTES * i, &cell.character, sizeof cell.character);
        buffer[ROW_CELL_BYTES * i + 4] = cell.attribute;
    }
    // Stored at a fixed offset behind the widest possible row, so restore_row finds it whatever
    // the width was.
    uint32_t generation = video_memory().generation();
    std::memcpy(buffer + ROW_CELL_BYTES * Screen::MAX_COLUMNS, &generation, sizeof generation);
}

// col must be the one given to save_row: record i goes to column col + i, so another col would
// shift the row.
void restore_row(int col, int row, const uint8_t* buffer) {
    uint32_t generation;
    std::memcpy(&generation, buffer + ROW_CELL_BYTES * Screen::MAX_COLUMNS, sizeof generation);
    if (generation != video_memory().generation()) {
        video_memory().repaint_requested = true;
        video_memory().stale_row = row;
        return;
    }
    for (int i = 0; col + i < screen_columns(); ++i) {
        char32_t character;
        std::memcpy(&character, buffer + ROW_CELL_BYTES * i, sizeof character);
        put_cell(character, col + i, row, buffer[ROW_CELL_BYTES * i + 4]);
    }
}

void clear_screen() {
    const Screen& screen = video_memory();
    for (int row = 0; row < screen.rows(); ++row)
        for (int col = 0; col < screen.cols(); ++col)
            put_char(' ', col, row, 0x07);
}

// When either coordinate is off the screen both become -1, so no half-valid position is stored.
void set_cursor(int col, int row) {
    Screen& screen = video_memory();
    if (on_screen(col, row)) {
        screen.cursor_col = col;
        screen.cursor_row = row;
    } else {
        screen.cursor_col = -1;
        screen.cursor_row = -1;
    }
}

void set_cursor_shape(uint16_t shape) {
    video_memory().cursor_shape = shape;
}

void set_border(uint8_t colour) {
    video_memory().border = colour;
}

void put_text_list(int row_offset, int col_offset, const TextItem* list, uint8_t attr) {
    // Only the null text ends the walk, so list itself must not be null.
    for (; list->text != nullptr; ++list)
        put_text(list->text, list->row + row_offset, list->col + col_offset, attr);
}

void draw_box(int col, int row, int width, int height, uint8_t attr) {
    if (width < 2 || height < 2)
        return;
    // Corners are inclusive: col 10 with width 5 has its right edge at column 14.
    int right = col + width - 1;
    int bottom = row + height - 1;
    put_char(BOX_TOP_LEFT, col, row, attr);
    put_char(BOX_TOP_RIGHT, right, row, attr);
    put_char(BOX_BOTTOM_LEFT, col, bottom, attr);
    put_char(BOX_BOTTOM_RIGHT, right, bottom, attr);
    for (int c = col + 1; c < right; ++c) {
        put_char(BOX_HORIZONTAL, c, row, attr);
        put_char(BOX_HORIZONTAL, c, bottom, attr);
    }
    for (int r = row + 1; r < bottom; ++r) {
        put_char(BOX_VERTICAL, col, r, attr);
        put_char(BOX_VERTICAL, right, r, attr);
        for (int c = col + 1; c < right; ++c)
            put_char(' ', c, r, 0x07);
    }
}

// After false nothing was pushed, so the caller must not call restore_area for it, or it would
// take back an earlier area.
bool save_area(int col, int row, int width, int height) {
    if (saved_count == SAVED_AREA_DEPTH)
        return false;
    // Only the part on the screen is kept.
    const Screen& screen = video_memory();
    // Right and bottom are exclusive ends: col -2 with width 10 keeps columns 0 to 7. A rectangle
    // wholly off the screen is saved empty but still takes a slot, which keeps saves and restores
    // paired.
    int left = std::clamp(col, 0, screen.cols());
    int top = std::clamp(row, 0, screen.rows());
    int right = std::clamp(col + std::max(width, 0), 0, screen.cols());
    int bottom = std::clamp(row + std::max(height, 0), 0, screen.rows());
    if ((right - left) * (bottom - top) > Screen::CLASSIC_ROWS * Screen::CLASSIC_COLUMNS)
        return false;
    SavedArea& area = saved_areas[saved_count++];
    area = {left, top, right - left, bottom - top, {}};
    Cell* out = area.cells;
    for (int r = top; r < bottom; ++r)
        for (int c = left; c < right; ++c)
            *out++ = video_memory().cells[r][c];
    return true;
}

bool restore_area() {
    if (saved_count == 0)
        return false;
    const SavedArea& area = saved_areas[--saved_count];
    const Cell* in = area.cells;
    // The source pointer advances even where put_cell drops a cell, so the rest stays in place if
    // the screen has shrunk since.
    for (int r = area.row; r < area.row + area.height; ++r)
        for (int c = area.col; c < area.col + area.width; ++c, ++in)
            put_cell(in->character, c, r, in->attribute);
    return true;
}

uint64_t cells_written() {
    return cell_count;
}
