// Tab expansion and compression of lines, and conversion between columns and indexes.
#include "editor/text/tab_expand.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"

#include <algorithm>
#include <cstring>

namespace {
const FileInfo* measured_file = nullptr;

// Whether the texts measured are UTF-8: those of the file being painted, else the current one's.
bool utf8_measured() {
    return measured_file != nullptr ? utf8_text(measured_file) : utf8_current();
}

// A tab size of 0 in a patched configuration must not divide by zero.
int tab_size() {
    return std::max<int>(mode_settings.PTabSize, 1);
}

int next_stop(int column) {
    return (column / tab_size() + 1) * tab_size();
}

// Expands into expand_buffer. The source may itself lie in expand_buffer (or in the line
// buffer), so the result is built aside first.
// `consumed` receives how many characters of the text the expansion covers.
int16_t expand_into_buffer(const char* text, int length, bool mark_tabs, int* consumed = nullptr) {
    EditorStatus& es = editor_status;
    const int limit = display_info.max_line_length;
    const bool utf8 = utf8_measured();
    char out[EXPAND_BUFFER_SIZE];
    int n = 0;     // bytes out
    int cells = 0; // their columns: the bytes, but in UTF-8 text
    int i = 0;
    while (text != nullptr && i < length && n < limit) {
        if (text[i] != '\t') {
            const TextChar c = text_char(text, length, i, utf8);
            if (n + c.bytes > limit)
                break;
            std::memcpy(out + n, text + i, c.bytes);
            n += c.bytes;
            cells += c.cells;
            i += c.bytes;
            continue;
        }
        const int blanks = next_stop(cells) - cells;
        if (n + blanks >= limit)
            break;
        out[n] = mark_tabs ? '\t' : ' ';
        std::memset(out + n + 1, ' ', blanks - 1);
        n += blanks;
        cells += blanks;
        ++i;
    }
    std::memcpy(es.expand_buffer, out, n);
    es.expand_length = static_cast<int16_t>(n);
    if (consumed != nullptr)
        *consumed = text == nullptr ? 0 : i;
    return es.expand_length;
}

// Writes the blanks between the output column and the text column: a tab wherever a stop
// is reached by more than one blank, spaces elsewhere.
void write_blanks(char* out, int& n, int& out_col, int text_col) {
    while (out_col < text_col && n < EXPAND_BUFFER_SIZE) {
        int d = tab_size() - out_col % tab_size();
        if (d > 1 && out_col + d <= text_col) {
            out[n++] = '\t';
            out_col += d;
        } else {
            out[n++] = ' ';
            ++out_col;
        }
    }
}

void replace_line_buffer(TextSpan span) {
    EditorStatus& es = editor_status;
    std::memcpy(es.line_buffer, span.text, span.length);
    es.buffer_length = span.length;
}
} // namespace

int16_t expand_tabs(const char* text, int length) {
    return expand_into_buffer(text, length, mode_settings.DisplayEndOfLine != 0);
}

TextSpan expanded_copy(const char* text, int length) {
    if (!mode_settings.InflateTabs)
        return {text, static_cast<int16_t>(length)};
    int16_t n = expand_into_buffer(text, length, false);
    return {editor_status.expand_buffer, n};
}

namespace {
// Compresses the blanks of text before the first quote, or, with indent_only, before the
// first character that is not a blank; the rest is copied unchanged.
TextSpan compress_into_buffer(const char* text, int length, bool indent_only) {
    EditorStatus& es = editor_status;
    const bool utf8 = utf8_measured();
    char out[EXPAND_BUFFER_SIZE];
    int n = 0;
    int text_col = 0;
    int out_col = 0;
    for (int i = 0; text != nullptr && i < length && n < EXPAND_BUFFER_SIZE;) {
        char c = text[i];
        if (c == ' ') {
            ++text_col;
            ++i;
            continue;
        }
        write_blanks(out, n, out_col, text_col);
        const TextChar t = text_char(text, length, i, utf8);
        if (n + t.bytes > EXPAND_BUFFER_SIZE)
            break;
        std::memcpy(out + n, text + i, t.bytes);
        n += t.bytes;
        i += t.bytes;
        text_col = c == '\t' ? next_stop(text_col) : text_col + t.cells;
        out_col = text_col;
        if (c == '"' || c == '\'' || (indent_only && c != '\t')) {
            // Blanks inside quoted text are kept as they are.
            int rest = std::min(length - i, EXPAND_BUFFER_SIZE - n);
            std::memcpy(out + n, text + i, rest);
            n += rest;
            break;
        }
    }
    write_blanks(out, n, out_col, text_col);
    std::memcpy(es.expand_buffer, out, n);
    es.expand_length = static_cast<int16_t>(n);
    return {es.expand_buffer, es.expand_length};
}
} // namespace

TextSpan compress_tabs(const char* text, int length) {
    return compress_into_buffer(text, length, false);
}

TextSpan compress_indent(const char* text, int length) {
    return compress_into_buffer(text, length, true);
}

bool expand_every_tab(const char* text, int length, TextSpan& expanded) {
    int consumed = 0;
    int16_t n = expand_into_buffer(text, length, false, &consumed);
    expanded = {editor_status.expand_buffer, n};
    return consumed == length;
}

void expand_line_buffer() {
    EditorStatus& es = editor_status;
    if (!mode_settings.InflateTabs || !es.buffer_loaded)
        return;
    // A line whose tabs reach past the longest line stays as it is: its expansion would be
    // cut short, and storing it again would lose the text beyond the cut.
    int consumed = 0;
    int16_t n = expand_into_buffer(es.line_buffer, es.buffer_length, false, &consumed);
    if (consumed == es.buffer_length)
        replace_line_buffer({es.expand_buffer, n});
}

void compress_line_buffer() {
    EditorStatus& es = editor_status;
    if (mode_settings.InflateTabs && es.buffer_loaded)
        replace_line_buffer(compress_tabs(es.line_buffer, es.buffer_length));
}

int16_t column_of_index(const char* text, int length, int index) {
    const bool utf8 = utf8_measured();
    if (text == nullptr)
        return static_cast<int16_t>(index);
    if (!mode_settings.InflateTabs)
        return static_cast<int16_t>(column_at(text, length, index, utf8));
    int column = 0;
    int i = 0;
    while (i < index && i < length) {
        const TextChar c = text_char(text, length, i, utf8);
        if (i + c.bytes > index)
            break; // index inside this character: it is shown where the character is
        column = text[i] == '\t' ? next_stop(column) : column + c.cells;
        i += c.bytes;
    }
    column += std::max(index - std::max(i, length), 0); // beyond the text a column each
    if (index >= 0 && index < length && text[index] == '\t')
        column = next_stop(column);
    return static_cast<int16_t>(column);
}

int16_t column_of_index(const char* text, int index) {
    return column_of_index(text, index + 1, index);
}

int16_t index_of_column(const char* text, int length, int column) {
    const bool utf8 = utf8_measured();
    if (text == nullptr)
        return static_cast<int16_t>(column);
    if (!mode_settings.InflateTabs)
        return static_cast<int16_t>(index_at(text, length, column, utf8));
    int reached = 0;
    for (int i = 0; i < length;) {
        const TextChar c = text_char(text, length, i, utf8);
        reached = text[i] == '\t' ? next_stop(reached) : reached + c.cells;
        if (reached > column)
            return static_cast<int16_t>(i);
        i += c.bytes;
    }
    return static_cast<int16_t>(length);
}

MeasuredFile::MeasuredFile(const FileInfo* file) : m_previous(measured_file) {
    measured_file = file;
}

MeasuredFile::~MeasuredFile() {
    measured_file = m_previous;
}
