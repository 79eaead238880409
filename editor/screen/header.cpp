// The window header: number and letter, name, attributes, line end, line count, position.
#include "editor/screen/header.hpp"

#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "platform/screen.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
constexpr int LETTER = 2;      // from start_col
constexpr int MODIFIED = 4;    // from start_col
constexpr int NAME = 5;        // from start_col
constexpr int NAME_WIDTH = 45; // full-width windows
constexpr int SHORT_NAME_WIDTH = 11;
constexpr int ATTRIBUTES = 51; // from start_col
constexpr int EOL_MODE = 56;   // from start_col
constexpr int LINE_COUNT_COL = 61;
constexpr int LINE_COUNT_WIDTH = 7;
constexpr int POSITION_WIDTH = 13;
constexpr int NUMBER_WIDTH = 4; // up to the modified mark
constexpr int UTF8_MARK_WIDTH = 5; // "utf8" and the blank before the attributes

// Where the fields of a full-width header stand. At 80 columns they are at their columns; a
// wider window gives the name the room beyond, the fields after it keeping their distance
// from the right end; a narrower one cuts the name before the position and leaves out the
// fields that would reach it (-1).
struct HeaderLayout {
    int name_width;
    int attributes;
    int eol_mode;
    int line_count;
};

HeaderLayout full_width_layout(const WindowInfo* w) {
    const int s = w->start_col;
    const int width = w->end_col - s + 1;
    if (width >= Screen::CLASSIC_COLUMNS) {
        const int extra = width - Screen::CLASSIC_COLUMNS;
        return {NAME_WIDTH + extra, s + ATTRIBUTES + extra, s + EOL_MODE + extra,
                LINE_COUNT_COL + extra};
    }
    const int position = w->end_col - POSITION_WIDTH + 1; // the position field's first column
    auto fits = [&](int col, int count) { return col + count <= position ? col : -1; };
    return {std::min(NAME_WIDTH, std::max(0, position - (s + NAME) - 1)), fits(s + ATTRIBUTES, 4),
            fits(s + EOL_MODE, 4),
            // its last column is the position field's first, which it may share
            fits(LINE_COUNT_COL, LINE_COUNT_WIDTH - 1)};
}

int header_row(const WindowInfo* w) {
    return w->top_row - 1;
}
uint8_t attr() {
    return color(ColorEntry::FileHeader);
}

// Writes at most count characters of text from col, never past the window's last column.
void put_clipped(const WindowInfo* w, const char* text, size_t count, int col) {
    for (size_t i = 0; i < count && text[i] != '\0' && col <= w->end_col; ++i, ++col)
        put_char(static_cast<uint8_t>(text[i]), col, header_row(w), attr());
}

// At most count cells of a file name from col, never past the window's last column: a UTF-8
// name in a UTF-8 locale is cut between characters.
void put_name_clipped(const WindowInfo* w, const char* name, int count, int col) {
    if (!names_utf8()) {
        put_clipped(w, name, static_cast<size_t>(std::max(count, 0)), col);
        return;
    }
    put_name_part(name, std::strlen(name), std::min(count, w->end_col - col + 1), header_row(w),
                  col, attr());
}

void clear_cells(const WindowInfo* w, int col, int count) {
    for (int i = 0; i < count && col + i <= w->end_col; ++i)
        put_char(' ', col + i, header_row(w), attr());
}

bool shown(const WindowInfo* w) {
    return w != nullptr && w->visible;
}

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

void show_number_and_letter(const WindowInfo* w) {
    char number[8];
    format_count(w->file->file_number, NUMBER_WIDTH, number, sizeof number);
    int col = std::strlen(number) == 1 ? w->start_col + 1 : w->start_col;
    // A number of three digits overwrites the letter.
    put_char(static_cast<uint8_t>(w->letter), w->start_col + LETTER, header_row(w), attr());
    put_clipped(w, number, sizeof number, col);
}

// The vertical form's name: the part after the last '/', over a blank field that runs to the
// window's end; a long name stops short of the position field, unless the window is narrow.
void show_short_name(const WindowInfo* w) {
    const int col = w->start_col + NAME;
    clear_cells(w, col, w->end_col - col + 1);
    int room = std::max(w->end_col - POSITION_WIDTH + 1 - col, SHORT_NAME_WIDTH);
    put_name_clipped(w, base_name(w->file->file_name), room, col);
}

// The byte offset of the cursor in a binary file, or the line count of a text file.
void show_count_field(const WindowInfo* w) {
    if (w->vertical)
        return;
    int64_t value = w->file->line_count;
    if (w->file->eol_mode == EOL_BINARY) {
        value = w->line_offset;
        if (!is_sentinel(w->current_line) && w->current_line->length() > 0)
            value += w->line_col;
    }
    const int col = full_width_layout(w).line_count;
    if (col < 0)
        return;
    char text[24];
    format_count(value, LINE_COUNT_WIDTH, text, sizeof text);
    clear_cells(w, col, LINE_COUNT_WIDTH);
    put_clipped(w, text, sizeof text, col);
}
} // namespace

void paint_header(WindowInfo* window) {
    if (!shown(window))
        return;
    clear_cells(window, window->start_col, window->end_col - window->start_col + 1);
    show_number_and_letter(window);
    show_modified(window);
    show_attributes(window);
    if (!window->vertical && full_width_layout(window).eol_mode >= 0) {
        static const char* const EOL[] = {"crlf", "lf  ", "BIN "};
        int mode = window->file->eol_mode;
        const char* text = mode >= EOL_CRLF && mode <= EOL_BINARY ? EOL[mode - EOL_CRLF] : "    ";
        put_clipped(window, text, 4, full_width_layout(window).eol_mode);
    }
    show_count_field(window);
    show_position(window);
}

void show_attributes(WindowInfo* window) {
    if (!shown(window))
        return;
    const int s = window->start_col;
    const FileInfo* file = window->file;
    if (window->vertical) {
        show_short_name(window);
        return;
    }
    const HeaderLayout layout = full_width_layout(window);
    clear_cells(window, s + NAME, layout.name_width);
    // A UTF-8 file says so in the last columns of the name field, before the attributes.
    const bool utf8_mark = file->encoding == ENCODING_UTF8 && layout.attributes >= 0 &&
                           layout.name_width >= 2 * UTF8_MARK_WIDTH;
    const int name_width = utf8_mark ? layout.name_width - UTF8_MARK_WIDTH : layout.name_width;
    put_name_clipped(window, file->file_name, name_width, s + NAME);
    if (utf8_mark)
        put_clipped(window, "utf8", 4, layout.attributes - UTF8_MARK_WIDTH);
    if (layout.attributes < 0)
        return;
    const char letters[] = {
        file->attributes & 0x20 ? 'A' : '-', file->attributes & 0x04 ? 'S' : '-',
        file->attributes & 0x02 ? 'H' : '-', file->attributes & 0x01 ? 'R' : '-'};
    put_clipped(window, letters, sizeof letters, layout.attributes);
}

void show_line_count(WindowInfo* window) {
    if (shown(window) && window->file->eol_mode != EOL_BINARY)
        show_count_field(window);
}

void show_position(WindowInfo* window) {
    if (!shown(window))
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId32 ":%d", window->line_number, window->line_col + 1);
    const int length = static_cast<int>(std::strlen(text));
    if (window->vertical) {
        // In a narrow window the position may cover part of the name: both are rewritten.
        show_short_name(window);
    } else {
        // The field is 13 columns; its first is the line count's last and is blanked only
        // when the position needs it.
        int width = std::max(POSITION_WIDTH - 1, length);
        clear_cells(window, std::max<int>(window->end_col - width + 1, window->start_col), width);
    }
    put_clipped(window, text, sizeof text,
                std::max<int>(window->end_col - length + 1, window->start_col));
    show_character(window);
    if (window->file->eol_mode == EOL_BINARY)
        show_count_field(window);
    show_modified(window);
}

void show_modified(WindowInfo* window) {
    if (shown(window))
        put_char(window->file->modified ? '*' : ' ', window->start_col + MODIFIED,
                 header_row(window), attr());
}

void show_character(const WindowInfo* window) {
    const EditorStatus& es = editor_status;
    const LineNode* node = window->current_line;
    const char* text = node->text();
    int length = is_sentinel(node) ? 0 : node->length();
    if (es.buffer_loaded && es.buffer_node == node) {
        text = es.line_buffer;
        length = es.buffer_length;
    }
    // Under tab inflation the cursor column is a screen column, not an index.
    int index = index_of_column(text, length, window->line_col);
    if (text == nullptr || index >= length) {
        show_character_field(-1);
        return;
    }
    const auto byte = static_cast<uint8_t>(text[index]);
    const TextChar c = text_char(text, length, index, utf8_text(window->file));
    if (byte < 0x80 || c.raw || c.bytes == 1)
        show_character_field(byte);
    else
        show_code_point_field(c.code, byte);
}
