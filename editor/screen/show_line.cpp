// Painting one row of a window: a line of text with scroll, tabs, block and end-of-line mark.
#include "editor/screen/show_line.hpp"

#include "editor/display/video.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/tab_expand.hpp"

#include <algorithm>
#include <cstring>

namespace {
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

void paint_line(WindowInfo* window, bool cursor_line) {
    const EditorStatus& es = editor_status;
    const FileInfo* file = window->file;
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
