// WordDelete: the word or blanks at the cursor; at the end of a line, the next line joined.
#include "editor/edit/word_delete.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/join_line.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"

#include <cstring>

namespace {
// Tab, line feed, vertical tab, form feed, carriage return and space; every other byte,
// 128 to 255 included, belongs to a word.
bool is_whitespace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int end_of_run(const char* text, int from, int length, bool whitespace) {
    while (from < length && is_whitespace(text[from]) == whitespace)
        ++from;
    return from;
}
} // namespace

int16_t WordDelete(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (window->line_number > file->line_count)
        return -1;
    load_cursor_line(window);
    const int n = es.buffer_length;
    const int k = index_at(es.line_buffer, n, window->line_col, utf8_text(file));
    if (k >= n) {
        int16_t status = JoinLine(window);
        if (status != 0)
            return status;
        // What came from the next line, so that UndoDelete can bring it back.
        LineNode* line = window->current_line;
        TextSpan joined = expanded_copy(line->text(), line->length());
        if (joined.text != nullptr && joined.length > k)
            push_undo(file, joined.text + k, static_cast<int16_t>(joined.length - k));
        return 0;
    }
    char* text = es.line_buffer;
    int end = end_of_run(text, k, n, is_whitespace(text[k]));
    if (!is_whitespace(text[k]))
        end = end_of_run(text, end, n, true);
    std::memmove(text + k, text + end, n - end);
    es.buffer_length = static_cast<int16_t>(n - (end - k));
    compress_line_buffer();
    file->modified = 1;
    file->display_state = REPAINT_ALL;
    window->current_line->set_dirty(1);
    if (es.command == WORD_DELETE)
        repaint_line(window);
    return 0;
}
