// Word wrap while typing: breaking the cursor line at the right margin and pulling the next
// line up, with the blank squeezing and the justification that formatting shares.
#include "editor/edit/word_wrap.hpp"

#include "common/function_codes.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/edit/new_line_indent.hpp"
#include "editor/edit/word_delete.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>
#include <cstring>

void squeeze_blanks(int column) {
    EditorStatus& es = editor_status;
    char* text = es.line_buffer;
    const int n = es.buffer_length;
    if (column < 0)
        return;
    const int start = buffer_index(column);
    if (start >= n)
        return;
    int from = start;
    while (from < n && text[from] == ' ')
        ++from;
    int to = start;
    while (from < n) {
        if (text[from] != ' ') {
            text[to++] = text[from++];
            continue;
        }
        int run = 0;
        while (from < n && text[from] == ' ') {
            ++from;
            ++run;
        }
        const bool after_stop = to > 0 && text[to - 1] == '.';
        const int kept = from < n && after_stop && run >= 2 ? 2 : 1;
        for (int i = 0; i < kept; ++i)
            text[to++] = ' ';
    }
    es.buffer_length = static_cast<int16_t>(to);
}

int first_text_column(const char* text, int length) {
    const int tab = std::max<int>(mode_settings.PTabSize, 1);
    int column = 0;
    for (int i = 0; text != nullptr && i < length; ++i) {
        if (text[i] == ' ')
            ++column;
        else if (text[i] == '\t' && mode_settings.InflateTabs)
            column = (column / tab + 1) * tab;
        else
            return column;
    }
    return -1;
}

int16_t store_line_at(LineNode* node, const WindowInfo* window) {
    WindowInfo at;
    copy_window(&at, window);
    at.visible = 0;
    // Near the window's line, up and down together, so that the usual neighbours cost a step.
    LineCursor up = cursor_of(window);
    LineCursor down = up;
    for (;;) {
        if (up.line == node) {
            set_cursor_line(&at, up);
            break;
        }
        if (down.line == node) {
            set_cursor_line(&at, down);
            break;
        }
        const bool can_go_up = up.number > 1;
        const bool can_go_down = !is_sentinel(down.line);
        if (!can_go_up && !can_go_down)
            break; // not in the file: nothing to keep in step
        if (can_go_up)
            up.up();
        if (can_go_down)
            down.down();
    }
    return store_edited_line(node, &at, 1);
}

bool is_blank_line(const LineNode* line) {
    return line == nullptr || is_sentinel(line) || is_blank_text(line->text(), line->length());
}

int32_t place_in_paragraph(const LineNode* line) {
    int32_t k = 1;
    for (const LineNode* up = line->prev(); !is_blank_line(up); up = up->prev())
        ++k;
    return k;
}

namespace {
// Runs of non-spaces from index from on.
int count_words(const char* text, int length, int from) {
    int words = 0;
    for (int i = std::max(from, 0); i < length; ++i)
        if (text[i] != ' ' && (i == from || text[i - 1] == ' '))
            ++words;
    return words;
}

// The split of Rturn at the window's cursor: the text from line_col on goes to a new,
// indented line and the cursor with it. When the split fails because a store ran out of memory, the
// line buffer has been dropped and with it what was typed since the line was loaded: it is loaded
// again as it was, so that the text stays on the cursor line.
int16_t wrap_split(WindowInfo* window) {
    EditorStatus& es = editor_status;
    static char kept[LINE_BUFFER_SIZE];
    LineNode* line = window->current_line;
    const bool loaded = es.buffer_loaded == 1 && es.buffer_node == line;
    const int16_t kept_length = es.buffer_length;
    if (loaded)
        std::memcpy(kept, es.line_buffer, kept_length);
    const int16_t command = es.command;
    es.command = WRAP_SPLIT;
    int16_t status = line_break(window);
    es.command = command;
    if (status != 0 && loaded && es.buffer_loaded == 0 && window->current_line == line) {
        std::memcpy(es.line_buffer, kept, kept_length);
        es.buffer_length = kept_length;
        es.buffer_node = line;
        es.buffer_loaded = 1;
    }
    return status;
}

// The left edge for justifying the line that was cut.
int justify_left(LineNode* cut, int indent) {
    return mode_settings.WordWrapMode == 2 ? indent : indent_for_new_line(cut, 1);
}

// A space of the buffer that is a character of its own: in UTF-8 text a combining mark may
// join it, and a break there would part them.
bool lone_space(int i) {
    const EditorStatus& es = editor_status;
    return es.line_buffer[i] == ' ' &&
           (i + 1 >= es.buffer_length || static_cast<uint8_t>(es.line_buffer[i + 1]) < 0x80 ||
            text_char(es.line_buffer, es.buffer_length, i, utf8_current()).bytes == 1);
}

// The buffer's expanded text: the first index from from on that is not a space, or -1.
int first_non_space(int from) {
    const EditorStatus& es = editor_status;
    for (int i = std::max(from, 0); i < es.buffer_length; ++i)
        if (!lone_space(i))
            return i;
    return -1;
}

// The nearest space left of index from (from included) and after index floor, or -1.
int space_before(int from, int floor) {
    const EditorStatus& es = editor_status;
    for (int i = std::min<int>(from, es.buffer_length - 1); i > floor; --i)
        if (lone_space(i))
            return i;
    return -1;
}

// Splits the cursor line at column at, the cursor going with the text to the new line; false,
// with the cursor where it was, when no split was made.
bool split_in_window(WindowInfo* window, const LineNode* line, int at) {
    const WindowInfo before = *window;
    window->line_col = static_cast<int16_t>(at);
    if (wrap_split(window) == 0 && window->current_line != line)
        return true;
    if (window->current_line == line) {
        window->line_col = before.line_col;
        window->cursor_col = before.cursor_col;
        window->first_col = before.first_col;
    }
    return false;
}

// Steps 4 to 6 of a wrap inside the window: justify the cut line, put the cursor after the
// carried text on the new line, and pull the next line up behind it.
void after_split_in_window(WindowInfo* window, LineNode* cut, int indent, int carried, int32_t k) {
    EditorStatus& es = editor_status;
    const int right = mode_settings.RightMargin;
    if (mode_settings.JustifyRightMargin == 1)
        justify_line(window, cut, justify_left(cut, indent), right, k);
    const int column = indent + carried;
    set_column(window, column, window->cursor_col + (column - window->line_col));
    LineNode* line = window->current_line;
    const int width = es.buffer_loaded == 1 && es.buffer_node == line
                          ? display_width(es.line_buffer, es.buffer_length)
                          : display_width(line->text(), line->length());
    if (width < right + 1)
        split_and_pull(window, width, indent, right, k + 1, false);
}
} // namespace

int text_end(const char* text, int length) {
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

void justify_line(WindowInfo* window, LineNode* line, int left, int right, int32_t k) {
    EditorStatus& es = editor_status;
    right = std::min(right, display_info.max_line_length - 1);
    if (line == nullptr || is_sentinel(line) || (es.buffer_loaded == 1 && es.buffer_node != line))
        return;
    const bool was_loaded = es.buffer_loaded == 1;
    // Blanks that end the line are not its text: a line full up to them is justified too.
    const char* shown = was_loaded ? es.line_buffer : line->text();
    const int n =
        display_width(shown, text_end(shown, was_loaded ? es.buffer_length : line->length()));
    if (!(left < n && n < right + 1))
        return;
    if (!was_loaded) {
        load_line(line);
        expand_line_buffer();
    }
    char* text = es.line_buffer;
    // Trailing blanks are no gap: the last character is to reach the margin.
    while (es.buffer_length > 0 && text[es.buffer_length - 1] == ' ')
        --es.buffer_length;
    int gaps = count_words(text, es.buffer_length, buffer_index(left)) - 1;
    if (gaps < 1) {
        if (!was_loaded)
            es.buffer_loaded = 0;
        return;
    }
    squeeze_blanks(left);
    // The blanks to add are columns; a line of wide or multi-byte characters may not have
    // the bytes for them.
    const int length = es.buffer_length;
    int extra = right - buffer_cells() + 1;
    if (extra <= 0 || length + extra > display_info.max_line_length) {
        if (!was_loaded)
            es.buffer_loaded = 0;
        return;
    }
    const int widened = length + extra;
    int from = length - 1;
    int to = widened - 1;
    while (extra > 0 && from >= 0) {
        if (text[from] != ' ') {
            text[to--] = text[from--];
            continue;
        }
        while (from >= 0 && text[from] == ' ')
            text[to--] = text[from--];
        const int share = gaps <= 1 ? extra : k % 2 == 0 ? extra / gaps : (extra - 1) / gaps + 1;
        for (int i = 0; i < share; ++i)
            text[to--] = ' ';
        extra -= share;
        --gaps;
    }
    es.buffer_length = static_cast<int16_t>(widened);
    es.buffer_node = line;
    compress_line_buffer();
    line->set_dirty(1);
    (void)store_line_at(line, window);
}

void split_and_pull(WindowInfo* window, int column, int indent, int right, int32_t k, bool split) {
    EditorStatus& es = editor_status;
    WindowInfo copy;
    copy_window(&copy, window);
    copy.visible = 0;
    LineNode* cut = window->current_line;
    if (split) {
        copy.line_col = static_cast<int16_t>(column);
        if (wrap_split(&copy) != 0 || copy.current_line == cut)
            return;
        if (mode_settings.JustifyRightMargin == 1)
            justify_line(window, cut, justify_left(cut, indent), right, k);
    }
    LineNode* q = copy.current_line;
    if (is_sentinel(q))
        return;
    LineNode* r = q->next();
    if (is_blank_line(r))
        return;
    if (es.buffer_loaded == 1 && es.buffer_node != q) {
        compress_line_buffer();
        if (store_line_at(es.buffer_node, window) != 0)
            return;
    }
    const bool loaded = es.buffer_loaded == 1;
    const int w = loaded ? display_width(es.line_buffer, es.buffer_length)
                         : display_width(q->text(), q->length());
    const int r_width = display_width(r->text(), r->length());
    const int r_lead = leading_width(r->text(), r->length());
    if (r_width - r_lead + w > right)
        return;
    const TextSpan q_text =
        loaded ? TextSpan{es.line_buffer, es.buffer_length} : expanded_copy(q->text(), q->length());
    const bool full_stop = q_text.length > 0 && q_text.text[q_text.length - 1] == '.';
    const bool r_starts_blank = r->length() > 0 && (r->text()[0] == ' ' || r->text()[0] == '\t');
    copy.line_col = static_cast<int16_t>(w + (full_stop ? 2 : 1));
    if (WordDelete(&copy) != 0 || (r_starts_blank && WordDelete(&copy) != 0)) {
        // A refused join leaves q loaded; only the cursor line may stay in the buffer.
        if (es.buffer_loaded == 1 && es.buffer_node != window->current_line) {
            compress_line_buffer();
            (void)store_edited_line(es.buffer_node, &copy, 1);
        }
        return;
    }
    load_cursor_line(&copy);
    squeeze_blanks(indent);
    compress_line_buffer();
    (void)store_edited_line(q, &copy, 1);
    window->file->display_state = REPAINT_ALL;
}

WrapResult wrap_cursor_line(WindowInfo* window, int32_t k) {
    EditorStatus& es = editor_status;
    LineNode* line = window->current_line;
    if (is_sentinel(line))
        return WRAP_NOTHING;
    const int p = window->line_col;
    const int right = mode_settings.RightMargin;
    const int16_t key = es.key;
    load_cursor_line(window);
    if (k < 1 && mode_settings.JustifyRightMargin == 1)
        k = place_in_paragraph(line);
    int indent = indent_for_new_line(line, mode_settings.WordWrapMode);
    const char* text = es.line_buffer;
    // A break inside the leading blanks would only move the whole text to a new line, as
    // indented as before, again and again when the indentation passes the right margin.
    const int text_start = first_non_space(0);
    const auto breaks_text = [text_start](int at) { return at > text_start; };
    // Columns are p, right and indent; the blanks are looked for by index, where a blank is
    // never part of a character. A wide character across the margin is a word's like any.
    const int cursor = buffer_index(p);

    if (p > right + 1 && key != ' ') {
        if (mode_settings.WordWrapMode == 1 && is_blank_line(line->prev()) &&
            leading_width(text, es.buffer_length) > right)
            indent = mode_settings.ParagraphMargin;
        const int space = space_before(cursor - 1, buffer_index(indent));
        if (space < 0)
            return WRAP_NOTHING;
        const int at = buffer_column(space + 1);
        if (!breaks_text(space + 1) || !split_in_window(window, line, at))
            return WRAP_NOTHING;
        after_split_in_window(window, line, indent, p - at, k);
        return WRAP_SPLIT_MOVED;
    }
    if (buffer_cells() <= right + 1)
        return WRAP_NOTHING;
    const int past = buffer_index(right + 1);
    if ((key == ' ' && p > right) || text[past] == ' ') {
        const int at = first_non_space(key == ' ' && p > right ? cursor : past);
        if (at < 0 || !breaks_text(at))
            return WRAP_NOTHING;
        split_and_pull(window, buffer_column(at), indent, right, k, true);
        return WRAP_SPLIT_BEHIND;
    }
    const int space = space_before(buffer_index(right), buffer_index(indent));
    if (space < 0 || !breaks_text(space + 1))
        return WRAP_NOTHING;
    const int at = buffer_column(space + 1);
    if (space + 1 > cursor) {
        split_and_pull(window, at, indent, right, k, true);
        return WRAP_SPLIT_BEHIND;
    }
    if (!split_in_window(window, line, at))
        return WRAP_NOTHING;
    after_split_in_window(window, line, indent, p - at, k);
    return WRAP_SPLIT_MOVED;
}

void word_wrap_step(WindowInfo* window) {
    (void)wrap_cursor_line(window, 0);
}
