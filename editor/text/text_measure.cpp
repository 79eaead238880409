// Measuring texts: word separators, leading blanks, display width, blank lines.
#include "editor/text/text_measure.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"

// Bytes from 128 up count as parts of words, so the bytes of a multibyte UTF-8 character never
// split a word and need no decoding. Control characters, blanks and ASCII punctuation other than
// the underscore separate.
int16_t is_word_separator(uint8_t c) {
    if (c >= 128 || c == '_')
        return 0;
    if (c < 32 || c == ' ' || c == 127)
        return 1;
    bool letter_or_digit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter_or_digit ? 0 : 1;
}

namespace {
// Goes to the next stop even from a stop: with PTabSize 8, width 3 gives 8 and width 8 gives 16. A
// size of 0 or less counts as 1, which avoids a division by zero.
int next_tab_stop(int width) {
    int size = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 1;
    return (width / size + 1) * size;
}
} // namespace

// Stops at the first character that is not a blank, so a line of blanks gives its whole width.
// With InflateTabs off a tab ends the indentation.
int16_t leading_width(const char* text, int length) {
    if (text == nullptr)
        return 0;
    int width = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == ' ')
            ++width;
        else if (text[i] == '\t' && mode_settings.InflateTabs)
            width = next_tab_stop(width);
        else
            break;
    }
    return static_cast<int16_t>(width);
}

int16_t display_width(const char* text, int length) {
    if (text == nullptr)
        return 0;
    const bool utf8 = utf8_current();
    if (!mode_settings.InflateTabs)
        return static_cast<int16_t>(text_cells(text, length, utf8));
    int width = 0;
    for (int i = 0; i < length;) {
        // A tab's width depends on the column reached so far, so it is handled here and not by
        // text_char.
        if (text[i] == '\t') {
            width = next_tab_stop(width);
            ++i;
            continue;
        }
        const TextChar c = text_char(text, length, i, utf8);
        width += c.cells;
        i += c.bytes;
    }
    return static_cast<int16_t>(width);
}

// Null and empty texts are blank; a tab counts as blank under the same condition as in
// leading_width.
int16_t is_blank_text(const char* text, int length) {
    if (text == nullptr)
        return 1;
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && !(text[i] == '\t' && mode_settings.InflateTabs))
            return 0;
    return 1;
}

// Neither this nor the two functions below test buffer_loaded; the caller must know that the
// buffer holds the line it means.
int buffer_index(int column) {
    const EditorStatus& es = editor_status;
    return index_at(es.line_buffer, es.buffer_length, column, utf8_current());
}

int buffer_column(int index) {
    const EditorStatus& es = editor_status;
    return column_at(es.line_buffer, es.buffer_length, index, utf8_current());
}

int buffer_cells() {
    const EditorStatus& es = editor_status;
    return text_cells(es.line_buffer, es.buffer_length, utf8_current());
}
