// LeftJustify, RightJustify and CenterJustify: one line's text moved against the left
// margin, against the right margin, or to the middle between them.
#include "editor/edit/justify.hpp"

#include "editor/edit/edit_steps.hpp"
#include "editor/edit/word_wrap.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/paint.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/undo.hpp"

#include <algorithm>
#include <cstring>

namespace {
// The last column the loaded line's text takes (a wide last character's second cell), or -1
// when the line is blank.
int last_text_column() {
    const EditorStatus& es = editor_status;
    return buffer_column(text_end(es.line_buffer, es.buffer_length)) - 1;
}

// Moves the loaded line's text by shift columns: right fills with blanks, left drops at most
// the leading blanks. Right shifts keep the stored line on the undo stack; they fail when the
// line would pass the longest line.
int16_t shift_line(WindowInfo* window, int shift) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    LineNode* line = window->current_line;
    char* text = es.line_buffer;
    const int n = es.buffer_length;
    if (shift > 0) {
        if (n + shift > display_info.max_line_length) {
            warning(window, "line would be too long.");
            return -1;
        }
        push_undo(file, line->text(), line->length());
        std::memmove(text + shift, text, n);
        std::memset(text, ' ', shift);
        es.buffer_length = static_cast<int16_t>(n + shift);
    } else {
        // Characters, not columns: a line too wide to expand may still hold tabs.
        int blanks = 0;
        while (blanks < n && text[blanks] == ' ')
            ++blanks;
        shift = std::min(-shift, blanks);
        std::memmove(text, text + shift, n - shift);
        es.buffer_length = static_cast<int16_t>(n - shift);
    }
    compress_line_buffer();
    file->display_state = REPAINT_ALL;
    file->modified = 1;
    line->set_dirty(1);
    repaint_line(window);
    return 0;
}

// Loads the cursor line: false on the end-of-file line or a blank line.
bool load_text_line(WindowInfo* window) {
    if (is_sentinel(window->current_line))
        return false;
    load_cursor_line(window);
    return last_text_column() >= 0;
}
} // namespace

int16_t LeftJustify(WindowInfo* window) {
    const EditorStatus& es = editor_status;
    if (!load_text_line(window))
        return 0;
    const int b = first_text_column(es.line_buffer, es.buffer_length);
    if (b < 0 || b == mode_settings.LeftMargin)
        return 0;
    return shift_line(window, mode_settings.LeftMargin - b);
}

int16_t RightJustify(WindowInfo* window) {
    if (!load_text_line(window))
        return 0;
    const int t = last_text_column();
    if (t == mode_settings.RightMargin)
        return 0;
    if (t > mode_settings.RightMargin)
        push_undo(window->file, window->current_line->text(), window->current_line->length());
    return shift_line(window, mode_settings.RightMargin - t);
}

int16_t CenterJustify(WindowInfo* window) {
    const EditorStatus& es = editor_status;
    if (!load_text_line(window))
        return 0;
    const int target = (mode_settings.LeftMargin + mode_settings.RightMargin) / 2;
    const int m = leading_width(es.line_buffer, es.buffer_length) + last_text_column() - 1;
    const int centre = m >= 0 ? (m + 1) / 2 : -(-m / 2);
    if (centre == target)
        return 0;
    if (centre > target)
        push_undo(window->file, window->current_line->text(), window->current_line->length());
    return shift_line(window, target - centre);
}
