// Tab and BackTab, which move to logical tab stops inserting or removing blanks, the
// smart-tab distances, and SetTabs.
#include "editor/edit/tabs.hpp"

#include "editor/display/status_line.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/number_answer.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Turns a tab command into a distance in columns, then applies it to the cursor and, in insert
// mode, to the text. The distance comes from the logical interval or, in smart mode, from the
// words of a guide line above. Text edits work on the loaded line buffer and are finished by
// changed_line before the cursor is placed. SetTabs changes the intervals these distances and the
// tab expansion depend on.
constexpr int MAX_TAB_SIZE = 39;

// A patched configuration may hold 0: the arithmetic needs an interval of 1 or more.
int logical_tab() {
    return std::max<int>(mode_settings.LTabSize, 1);
}

// The nearest line above line whose text is not blank, or null.
const LineNode* guide_line(const LineNode* line) {
    for (const LineNode* above = line->prev(); above != nullptr; above = above->prev())
        if (!is_blank_text(above->text(), above->length()))
            return above;
    return nullptr;
}

void changed_line(WindowInfo* window) {
    compress_line_buffer();
    window->current_line->set_dirty(1);
    window->file->modified = 1;
    window->file->display_state = REPAINT_ALL;
    repaint_line(window);
}

// The column d of the cursor line, or, when it falls on the second cell of a wide character,
// the column after that character (forward) or the character's own (back).
int column_on_character(WindowInfo* window, int d, bool forward) {
    const ColumnSpan c = character_at(window, d);
    if (c.first == d)
        return d;
    return forward ? c.first + c.cells : c.first;
}

void place_cursor(WindowInfo* window, int line_col, int cursor_col) {
    const int16_t old_first_col = window->first_col;
    set_column(window, line_col, cursor_col);
    // The ruler depends on the first visible column, so it is rebuilt only when placing the cursor
    // scrolled the view sideways.
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
}
} // namespace

int smart_tab_forward(const LineNode* line, int a) {
    const LineNode* guide = guide_line(line);
    if (guide == nullptr || a >= display_width(guide->text(), guide->length()))
        return logical_tab() - a % logical_tab();
    const TextSpan copy = expanded_copy(guide->text(), guide->length());
    const bool utf8 = utf8_current();
    int i = index_at(copy.text, copy.length, a, utf8);
    while (i < copy.length && copy.text[i] != ' ')
        i = next_char(copy.text, copy.length, i, utf8);
    while (i < copy.length && copy.text[i] == ' ')
        ++i;
    return column_at(copy.text, copy.length, i, utf8) - a;
}

int smart_tab_backward(const LineNode* line, int a) {
    const LineNode* guide = guide_line(line);
    if (guide == nullptr || a < leading_width(guide->text(), guide->length()))
        return a % logical_tab();
    const TextSpan copy = expanded_copy(guide->text(), guide->length());
    const bool utf8 = utf8_current();
    // From the first character at or after column a: one that a covers the middle of stands
    // before a.
    int i = std::min(index_at(copy.text, copy.length, a, utf8), static_cast<int>(copy.length));
    if (i < copy.length && column_at(copy.text, copy.length, i, utf8) < a)
        i = next_char(copy.text, copy.length, i, utf8);
    while (i > 0 && copy.text[i - 1] == ' ')
        --i;
    while (i > 0 && copy.text[i - 1] != ' ')
        i = prev_char(copy.text, copy.length, i, utf8);
    if (i == 0 && copy.length > 0 && copy.text[0] == ' ')
        return a % logical_tab();
    return std::clamp(a - column_at(copy.text, copy.length, i, utf8), 0, a);
}

int16_t Tab(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (is_sentinel(window->current_line))
        return 0;
    const int max = display_info.max_line_length;
    const int a = window->line_col;
    const int w = mode_settings.SmartTabMode ? smart_tab_forward(window->current_line, a)
                                             : logical_tab() - a % logical_tab();
    const int d = a + w;
    int cursor_col = window->cursor_col;
    int column = a;
    if (mode_settings.InsertMode && d < max) {
        load_cursor_line(window);
        const int e = es.buffer_length;
        const int at = buffer_index(a);
        const int f = at > e ? at - e : 0;
        if (e + f + w >= max) {
            warning(window, "line too long to add");
            return -1;
        }
        char* text = es.line_buffer;
        std::memmove(text + at + w, text + at - f, e - (at - f));
        std::memset(text + at - f, ' ', w + f);
        es.buffer_length = static_cast<int16_t>(e + w + f);
        changed_line(window);
        cursor_col += w;
        column = d;
    } else if (d <= max) {
        const int stop = column_on_character(window, d, true);
        cursor_col += stop - a;
        column = stop;
    }
    place_cursor(window, column, cursor_col);
    return 0;
}

int16_t BackTab(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (is_sentinel(window->current_line) || window->line_col == 0)
        return 0;
    const int a = window->line_col;
    int w = mode_settings.SmartTabMode ? smart_tab_backward(window->current_line, a)
                                       : a % logical_tab();
    if (w == 0)
        w = logical_tab();
    // Never further left than the start of the line.
    w = std::min(w, a);
    // A stop in the middle of a wide character goes back to its start: it goes with the rest.
    const int d = column_on_character(window, a - w, false);
    w = a - d;
    load_cursor_line(window);
    const int e = es.buffer_length;
    if (mode_settings.InsertMode && d < buffer_cells()) {
        char* text = es.line_buffer;
        const int from = buffer_index(d);
        const int to = buffer_index(a);
        if (to > e)
            std::memset(text + e, ' ', to - e);
        const int n = std::max(to, e);
        std::memmove(text + from, text + to, n - to);
        es.buffer_length = static_cast<int16_t>(n - (to - from));
        changed_line(window);
    }
    place_cursor(window, d, window->cursor_col - w);
    return 0;
}

namespace {
// Reads one interval: ANSWER_GIVEN with a valid size, ANSWER_EMPTY for no change,
// ANSWER_CANCELLED, or -2 after the refusal.
int ask_interval(WindowInfo* window, const char* prompt, int16_t current, int16_t& size) {
    int64_t n = 0;
    NumberAnswer answer = ask_number(window, prompt, current, n);
    if (answer != ANSWER_GIVEN)
        return answer;
    // Checked before narrowing to 16 bits, where 65544 would turn into a valid 8.
    if (n < 1 || n > MAX_TAB_SIZE) {
        warning(window, "tab size too long");
        return -2;
    }
    size = static_cast<int16_t>(n);
    return ANSWER_GIVEN;
}

} // namespace

int16_t SetTabs(WindowInfo* window) {
    int16_t size = 0;
    // Any other answer keeps the logical interval, and the second prompt still follows.
    if (ask_interval(window, "Logical tab interval: ", mode_settings.LTabSize, size) ==
        ANSWER_GIVEN) {
        mode_settings.LTabSize = size;
        if (mode_settings.InflateTabs)
            repaint_every_file();
    }
    const int answer =
        ask_interval(window, "Physical (file) tab interval: ", mode_settings.PTabSize, size);
    if (answer == ANSWER_EMPTY)
        return 0;
    if (answer != ANSWER_GIVEN)
        return -1;
    // The loaded line is expanded to the old stops: it is stored under them.
    if (mode_settings.InflateTabs && write_back(window) != 0)
        return -1;
    mode_settings.PTabSize = size;
    show_tab_modes();
    if (mode_settings.InflateTabs)
        repaint_every_file();
    return 0;
}
