// Teletype output and line input at the cursor.
#include "platform/teletype.hpp"

#include "platform/cp437.hpp"
#include "platform/plain_key.hpp"
#include "platform/screen.hpp"
#include "platform/video.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Stays in force across calls until set_teletype_copy changes it; copy_byte tests it for each
// byte.
bool copy_to_stdout = false;

void scroll_up() {
    Screen& screen = video_memory();
    const int last = screen.rows() - 1;
    // The ranges overlap, so memmove is needed. One block move relies on the rows lying back to
    // back: at 25 x 80 it shifts 24 * 80 cells.
    std::memmove(screen.cells[0].data(), screen.cells[1].data(),
                 sizeof(Cell) * screen.cols() * last);
    for (Cell& cell : screen.cells[last])
        cell = Cell{' ', 0x07};
}

// On the last row the number stays put and the contents move up instead.
void new_line(int& row) {
    if (row + 1 < video_memory().rows())
        ++row;
    else
        scroll_up();
}

void copy_byte(unsigned char c) {
    if (!copy_to_stdout || c == '\r' || c == '\b')
        return;
    char utf8[4];
    // LF goes out as itself, bypassing the glyph mapping used for the other bytes.
    std::size_t n = c == '\n' ? (utf8[0] = '\n', 1) : encode_utf8(cp437_to_unicode(c), utf8);
    std::fwrite(utf8, 1, n, stdout);
}
} // namespace

void set_teletype_copy(bool on) {
    copy_to_stdout = on;
}

void teletype_write(const char* text, std::size_t length) {
    Screen& screen = video_memory();
    int row = screen.cursor_row < 0 ? 0 : screen.cursor_row;
    int col = screen.cursor_col < 0 ? 0 : screen.cursor_col;
    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\a')
            continue;
        // Only bytes of the text are copied, so a wrap at the last column adds no line feed to
        // standard output.
        copy_byte(c);
        if (c == '\r') {
            col = 0;
        } else if (c == '\n') {
            // The column is kept; text needs CR as well to start at the left edge.
            new_line(row);
        } else if (c == '\b') {
            if (col > 0)
                --col;
        } else {
            put_char(c, col, row, screen.cells[row][col].attribute);
            // The wrap comes as soon as the last column is filled: at 80 columns, a glyph in
            // column 79 of the bottom row scrolls at once.
            if (++col == screen.cols()) {
                col = 0;
                new_line(row);
            }
        }
    }
    set_cursor(col, row);
}

void teletype_print(const char* text) {
    teletype_write(text, std::strlen(text));
}

void teletype_printf(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the untruncated length, so 3000 is cut to the 2047 bytes stored; an error
    // (negative) or empty result writes nothing.
    if (n > 0)
        teletype_write(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

std::size_t teletype_read_line(char* buffer, std::size_t size) {
    constexpr int ENTER = 13, ESCAPE = 27, BACKSPACE = 8;
    std::size_t length = 0;
    for (;;) {
        int key = read_key();
        if (key == ENTER)
            break;
        if (key == BACKSPACE || key == ESCAPE) {
            std::size_t erase = key == BACKSPACE ? (length > 0 ? 1 : 0) : length;
            for (std::size_t i = 0; i < erase; ++i)
                teletype_write("\b \b", 3);
            length -= erase;
        } else if (key >= ' ' && key < 256 && length + 1 < size) {
            buffer[length++] = static_cast<char>(key);
            teletype_write(&buffer[length - 1], 1);
        }
    }
    // With size 0 the loop stores nothing either, so buffer is never touched.
    if (size > 0)
        buffer[length] = '\0';
    return length;
}
