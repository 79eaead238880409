// Drawing primitives over video memory.
#include "editor/display/video.hpp"

#include "editor/state/display_info.hpp"
#include "editor/state/records.hpp"
#include "platform/screen.hpp"

#include <algorithm>

namespace {
uint64_t cell_count = 0;

bool on_screen(int col, int row) {
    return row >= 0 && row < Screen::ROWS && col >= 0 && col < Screen::COLUMNS;
}
} // namespace

void put_char(uint8_t ch, int col, int row, uint8_t attr) {
    if (on_screen(col, row)) {
        video_memory().cells[row][col] = {ch, attr};
        ++cell_count;
    }
}

void put_string(const char* text, int row, int col, uint8_t attr) {
    if (text == nullptr)
        return;
    for (; *text != '\0' && *text != '\n' && col < display_info.screen_columns; ++text, ++col)
        put_char(static_cast<uint8_t>(*text), col, row, attr);
}

void clear_to_end(int col, int row, uint8_t attr) {
    for (; col < display_info.screen_columns; ++col)
        put_char(' ', col, row, attr);
}

void clear_window_row(const WindowInfo* window, uint8_t attr) {
    for (int col = window->start_col; col <= window->end_col; ++col)
        put_char(' ', col, window->cursor_row, attr);
}

void set_cell_attributes(int col, int row, int count, uint8_t attr) {
    for (int i = 0; i < std::max(count, 1); ++i)
        if (on_screen(col + i, row)) {
            video_memory().cells[row][col + i].attribute = attr;
            ++cell_count;
        }
}

void save_row(int col, int row, uint8_t* buffer) {
    for (int i = 0; i < ROW_BYTES / 2; ++i) {
        Cell cell = on_screen(col + i, row) ? video_memory().cells[row][col + i] : Cell{};
        buffer[2 * i] = cell.character;
        buffer[2 * i + 1] = cell.attribute;
    }
}

void restore_row(int col, int row, const uint8_t* buffer) {
    for (int i = 0; i < ROW_BYTES / 2; ++i)
        put_char(buffer[2 * i], col + i, row, buffer[2 * i + 1]);
}

void clear_screen() {
    for (int row = 0; row <= display_info.last_row + 1; ++row)
        for (int col = 0; col < display_info.screen_columns; ++col)
            put_char(' ', col, row, 0x07);
}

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

uint64_t cells_written() {
    return cell_count;
}
