// Painting one row of a window: a line of text with scroll, tabs, block and end-of-line mark.
#include "editor/screen/show_line.hpp"

#include "editor/display/video.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "platform/unicode.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Turns a window's current line into one row of cells: it picks the text source, expands tabs,
// applies the sideways scroll and chooses a character and colour for each column up to the
// window's edge. show_line and show_cursor_line differ only in the text colour, and
// paint_eof_marker fills the sentinel's row. Callers must first set current_line, line_number and
// cursor_row to the line and the row wanted.
constexpr uint8_t END_OF_LINE_MARK = 0x11;

// The attribute of the cell showing line column lc of a line inside the block.
uint8_t block_cell_attribute(const FileInfo* file, int32_t line_number, int lc, uint8_t text,
                             uint8_t block) {
    bool first = line_number == file->block_begin_line;
    bool last = line_number == file->block_end_line;
    if (file->block_type == BOX || (file->block_type == STREAM && first && last))
        return lc >= file->block_begin_col && lc <= file->block_end_col ? block : text;
    if (file->block_type == STREAM && first)
        return lc >= file->block_begin_col ? block : text;
    if (file->block_type == STREAM && last)
        return lc <= file->block_end_col ? block : text;
    return block;
}

// What a UTF-8 line shows where its text is no character: a byte that starts no valid
// sequence (as its code-page-437 glyph), and a zero-width character with nothing before it to
// draw with or a C1 control (as a dotted circle). Their attribute is the cell's with foreground and
// background swapped, the foreground keeping its intensity: as readable as the text in any colour
// set.
constexpr char32_t NO_BASE = 0x25CC;

uint8_t odd_attribute(uint8_t attr) {
    return static_cast<uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07) | (attr & 0x08));
}

// The marks of bidirectional text the terminal is never sent: the text shows in the order it
// is stored, and a terminal that reorders would show it elsewhere than its cells.
bool bidi_control(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Paints the character c of text at index i in its cells from col, those left of the window's
// first column (skip) and right of its last (col + cells past end) as blanks.
void paint_character(const char* text, int i, const TextChar& c, int col, int skip, int end,
                     int row, uint8_t attr) {
    const int cells = c.cells;
    if (skip > 0 || col + cells - 1 > end) {
        for (int k = skip; k < cells && col + k <= end; ++k)
            put_char(' ', col + k, row, attr);
        return;
    }
    const auto byte = static_cast<uint8_t>(text[i]);
    if (c.raw || (byte < 0x80 && c.bytes == 1)) {
        put_char(byte, col, row, c.raw ? odd_attribute(attr) : attr);
        return;
    }
    // The marks that draw with it, bidirectional controls left out.
    char32_t marks[8];
    int count = char_marks(text + i, c, marks, 8);
    count = static_cast<int>(std::remove_if(marks, marks + count, bidi_control) - marks);
    if (char_cells(c.code) == 0 || (c.code >= 0x80 && c.code < 0xA0)) {
        // Nothing before it (a byte order mark at the start, a mark first on the line): the
        // marks after it draw on the stand-in.
        put_character(NO_BASE, marks, count, col, row, odd_attribute(attr));
        return;
    }
    put_character(c.code, marks, count, col, row, attr);
}

// The same row for a UTF-8 file: characters in cells from the window's first column.
void paint_utf8_line(WindowInfo* window, const char* text, int length, bool null_text,
                     uint8_t text_attr) {
    const FileInfo* file = window->file;
    const int first_col = window->first_col;
    const int start = window->start_col;
    const int end = window->end_col;
    const int row = window->cursor_row;
    const bool in_block = file->block_type != NO_BLOCK &&
                          file->block_begin_line <= window->line_number &&
                          window->line_number <= file->block_end_line;
    const uint8_t block_attr = color(ColorEntry::Blocks);
    auto attribute = [&](int lc) {
        return in_block ? block_cell_attribute(file, window->line_number, lc, text_attr, block_attr)
                        : text_attr;
    };
    int lc = 0; // the line column of the character at i
    int i = 0;
    while (!null_text && i < length && lc - first_col <= end - start) {
        const TextChar c = text_char(text, length, i, true);
        if (lc + c.cells > first_col) {
            const int skip = std::max(first_col - lc, 0);
            paint_character(text, i, c, start + lc - first_col, skip, end, row,
                            attribute(lc + skip));
        }
        lc += c.cells;
        i += c.bytes;
    }
    bool mark =
        mode_settings.DisplayEndOfLine != 0 && !(first_col > 0 && (null_text || lc < first_col));
    for (int col = std::max(lc - first_col, 0); start + col <= end; ++col) {
        const uint8_t ch = mark && col == lc - first_col ? END_OF_LINE_MARK : ' ';
        put_char(ch, start + col, row, attribute(first_col + col));
    }
}

void paint_line(WindowInfo* window, bool cursor_line) {
    const EditorStatus& es = editor_status;
    const FileInfo* file = window->file;
    const MeasuredFile measured(file);
    const LineNode* node = window->current_line;
    if (window->line_number > file->line_count || is_sentinel(node))
        return;
    const int width = window->end_col - window->start_col + 1;
    uint8_t text_attr = color(node->dirty() ? ColorEntry::DirtyLine : ColorEntry::Text);
    if (cursor_line)
        text_attr = color(ColorEntry::CurLine);
    const uint8_t block_attr = color(ColorEntry::Blocks);

    const char* text = node->text();
    int length = node->length();
    if (es.buffer_loaded && es.buffer_node == node) {
        text = es.line_buffer;
        length = es.buffer_length;
    }
    bool null_text = text == nullptr;
    if (mode_settings.InflateTabs) {
        length = expand_tabs(text, length);
        text = es.expand_buffer;
    }

    if (utf8_text(file)) {
        paint_utf8_line(window, text, length, null_text, text_attr);
        return;
    }

    const int first_col = window->first_col;
    int shown = 0; // characters painted
    bool mark = mode_settings.DisplayEndOfLine != 0;
    if (first_col > 0 && (null_text || length < first_col)) {
        mark = false;
    } else {
        text += first_col;
        shown = std::min(width, length - first_col);
    }
    if (shown >= width)
        mark = false;

    const bool in_block = file->block_type != NO_BLOCK &&
                          file->block_begin_line <= window->line_number &&
                          window->line_number <= file->block_end_line;
    const int row = window->cursor_row;
    for (int i = 0; i < width; ++i) {
        uint8_t ch = ' ';
        if (i < shown)
            ch = static_cast<uint8_t>(text[i]);
        else if (i == shown && mark)
            ch = END_OF_LINE_MARK;
        uint8_t attr = text_attr;
        if (in_block)
            attr = block_cell_attribute(file, window->line_number, first_col + i, text_attr,
                                        block_attr);
        put_char(ch, window->start_col + i, row, attr);
    }
}
} // namespace

void show_line(WindowInfo* window) {
    paint_line(window, false);
}

void show_cursor_line(WindowInfo* window) {
    paint_line(window, true);
}

void paint_eof_marker(WindowInfo* window) {
    const char* text = end_of_file_text(configuration);
    const int width = window->end_col - window->start_col + 1;
    const int length = static_cast<int>(std::strlen(text));
    const uint8_t attr = color(ColorEntry::EndOfFile);
    for (int i = 0; i < width; ++i) {
        uint8_t ch = i < length ? static_cast<uint8_t>(text[i]) : ' ';
        put_char(ch, window->start_col + i, window->cursor_row, attr);
    }
}
