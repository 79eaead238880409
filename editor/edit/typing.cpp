// Typing a character into the cursor line, in insert or overwrite mode.
#include "editor/edit/typing.hpp"

#include "common/function_codes.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/input/prompt.hpp"

#include "editor/edit/word_wrap.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

#include <cstring>

int16_t type_character(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (es.key >= 256 || es.key < 0)
        return 0;
    bool added_line = false;
    if (is_sentinel(window->current_line)) {
        // A macro's character there fails, so that a macro that repeats itself ends at the
        // end of the file rather than adding lines for ever.
        if (es.macro_playing)
            return -1;
        // Typed on the end-of-file line: the character goes into a new line above it, made as
        // AddLine makes it, rather than being dropped.
        const int16_t command = es.command;
        es.command = ADD_LINE;
        const int16_t added = line_break(window);
        es.command = command;
        if (added != 0)
            return added;
        added_line = true;
    }
    const int max = display_info.max_line_length;
    const int k = window->line_col;
    if (k >= max) {
        warning(window, "cannot insert more characters");
        return -1;
    }
    load_cursor_line(window);
    const int n = es.buffer_length;
    const int fill = k > n ? k - n : 0;
    const int growth = mode_settings.InsertMode || k >= n ? 1 : 0;
    int16_t result = 0;
    int column = k;
    if (growth + fill + n >= max) {
        warning(window, "no more room to add");
        result = -1;
    } else {
        char* text = es.line_buffer;
        std::memmove(text + k + growth, text + k - fill, n - (k - fill));
        std::memset(text + k - fill, ' ', fill);
        text[k] = static_cast<char>(es.key & 0xFF);
        es.buffer_length = static_cast<int16_t>(n + growth + fill);
        compress_line_buffer();

        if (file->display_state != REPAINT_ALL)
            file->display_state = REPAINT_OTHERS;
        window->current_line->set_dirty(1);
        repaint_line(window);
        if (window->cursor_col < window->end_col) {
            show_cursor_line(window);
            hide_ruler_pointer(window);
            ++window->cursor_col;
        } else {
            ++window->first_col;
            if (file->display_state != REPAINT_ALL)
                file->display_state = REPAINT_CURRENT;
            rebuild_ruler(window);
        }
        column = k + 1;
    }
    set_column(window, column, window->cursor_col);
    // The repaint of the typed line settles the request of the added line, which may be a
    // repaint of the whole window (an empty file): the end-of-file line moved down.
    if (added_line)
        file->display_state = REPAINT_ALL;
    file->modified = 1;
    if (mode_settings.WordWrapMode != 0) {
        const int16_t justify = mode_settings.JustifyRightMargin;
        mode_settings.JustifyRightMargin = 0;
        word_wrap_step(window);
        mode_settings.JustifyRightMargin = justify;
    }
    return result;
}
