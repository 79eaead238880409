// FormatParagraph and FormatText: a paragraph re-flowed between the margins.
#include "editor/edit/paragraph_format.hpp"

#include "common/function_codes.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/new_line_indent.hpp"
#include "editor/edit/word_delete.hpp"
#include "editor/edit/word_wrap.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>
#include <cstring>

namespace {
// The loaded line starts at margin: its blanks squeezed, its leading ones replaced.
void start_at_margin(int margin) {
    EditorStatus& es = editor_status;
    squeeze_blanks(0);
    const int column = first_text_column(es.line_buffer, es.buffer_length);
    if (column < 0 || column >= margin)
        return;
    const int room = display_info.max_line_length - es.buffer_length;
    const int added = std::min(margin - column, std::max(room, 0));
    std::memmove(es.line_buffer + added, es.line_buffer, es.buffer_length);
    std::memset(es.line_buffer, ' ', added);
    es.buffer_length = static_cast<int16_t>(es.buffer_length + added);
}

// Joins the lines after the copy's cursor line while it is shorter than the margin allows;
// false when the paragraph ends after this line.
bool join_following(WindowInfo* copy, int margin, int right) {
    EditorStatus& es = editor_status;
    for (int width = buffer_cells(); width < right + 1; width = buffer_cells()) {
        LineNode* next = copy->current_line->next();
        if (is_blank_line(next))
            return false;
        const int n = es.buffer_length;
        const bool full_stop = n > 0 && es.line_buffer[n - 1] == '.';
        copy->line_col = static_cast<int16_t>(width + (full_stop ? 2 : 1));
        // A refused join is not tried again: the next line starts a line of its own.
        if (WordDelete(copy) != 0)
            return true;
        load_cursor_line(copy);
        squeeze_blanks(margin);
    }
    return true;
}
// Stores the line buffer when it holds a line other than keep.
void store_other_line(WindowInfo* copy, const LineNode* keep) {
    EditorStatus& es = editor_status;
    if (es.buffer_loaded != 1 || es.buffer_node == keep)
        return;
    compress_line_buffer();
    (void)store_line_at(es.buffer_node, copy);
}

void store_other_line(WindowInfo* copy) {
    store_other_line(copy, copy->current_line);
}
} // namespace

int16_t format_paragraph(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (is_sentinel(window->current_line))
        return -1;
    if (write_back(window) != 0)
        return -1;
    if (is_blank_line(window->current_line))
        return 0;
    const bool whole = es.command == FORMAT_PARAGRAPH;
    const int16_t wrap_mode = mode_settings.WordWrapMode;
    if (wrap_mode == 0)
        mode_settings.WordWrapMode = 1;
    const bool fixed = mode_settings.WordWrapMode != 2;
    const int right = mode_settings.RightMargin;

    WindowInfo copy;
    copy_window(&copy, window);
    copy.visible = 0;
    if (whole)
        while (!is_blank_line(copy.current_line->prev()))
            step_up(&copy);
    int margin = mode_settings.LeftMargin;
    if (!fixed)
        margin = indent_for_new_line(copy.current_line, 2);
    else if (whole || is_blank_line(copy.current_line->prev()))
        margin = mode_settings.ParagraphMargin;
    // Only justification cares where a line stands in its paragraph.
    int32_t k = mode_settings.JustifyRightMargin == 1 ? place_in_paragraph(copy.current_line) : 1;

    for (;;) {
        if (break_pressed())
            break;
        LineNode* line = copy.current_line;
        store_other_line(&copy);
        line->set_dirty(1);
        load_cursor_line(&copy);
        start_at_margin(margin);
        const bool goes_on = join_following(&copy, margin, right);
        bool next_is_new = false;
        // Blanks that end the line are not its text: they do not make it too long, and a line
        // full up to them is justified like any but the paragraph's last.
        const int text_length = text_end(es.line_buffer, es.buffer_length);
        if (buffer_column(text_length) <= right + 1) {
            const bool justified =
                mode_settings.JustifyRightMargin == 1 && goes_on && !is_blank_line(line->next());
            if (justified || buffer_cells() > right + 1)
                es.buffer_length = static_cast<int16_t>(text_length);
            compress_line_buffer();
            (void)store_edited_line(line, &copy, 1);
            if (justified)
                justify_line(&copy, line, margin, right, k);
            if (!goes_on)
                break;
        } else {
            set_column(&copy, right, copy.start_col + right - copy.first_col);
            WrapResult wrapped = wrap_cursor_line(&copy, k);
            if (wrapped == WRAP_NOTHING)
                es.buffer_loaded = 0; // the line keeps its last stored text
            next_is_new = wrapped == WRAP_SPLIT_MOVED;
        }
        if (!next_is_new) {
            store_other_line(&copy, nullptr);
            if (is_blank_line(copy.current_line->next()))
                break;
            step_down(&copy);
        }
        margin = fixed ? mode_settings.LeftMargin : margin;
        ++k;
    }
    store_other_line(&copy, nullptr);
    mode_settings.WordWrapMode = wrap_mode;
    es.buffer_loaded = 0;
    window->file->display_state = REPAINT_ALL;
    return 0;
}
