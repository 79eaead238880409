// SwitchEncoding: reads the current file's bytes as UTF-8 or as code page 437.
#include "editor/files/switch_encoding.hpp"

#include "editor/input/prompt.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/records.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

#include <cstdint>

int16_t SwitchEncoding(WindowInfo* window) {
    FileInfo* file = window->file;
    if (file->eol_mode == EOL_BINARY) {
        warning(window->bottom_row, "a binary file is bytes: it has no text encoding");
        return -1;
    }
    const MeasuredFile measured(file);
    const int16_t now = file->encoding;
    const int16_t next = now == ENCODING_UTF8 ? ENCODING_CP437 : ENCODING_UTF8;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (w->file != file)
            continue;
        const CursorText line = cursor_line_text(w);
        if (line.text != nullptr) {
            // The cursor keeps its place in the bytes: on the same character (as far into a
            // tab), or as far past the end of the line.
            const int end = column_of_index(line.text, line.length, line.length);
            const int index = w->line_col >= end
                                  ? line.length
                                  : index_of_column(line.text, line.length, w->line_col);
            const int start = column_of_index(line.text, index, index);
            const int into =
                w->line_col >= end || line.text[index] == '\t' ? w->line_col - start : 0;
            file->encoding = next;
            const int col = column_of_index(line.text, index, index) + into;
            file->encoding = now;
            set_column(w, col, w->cursor_col + col - w->line_col);
        }
    }
    file->encoding = next;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->visible && w->file == file)
            show_attributes(w);
    file->display_state = REPAINT_ALL;
    return 0;
}
