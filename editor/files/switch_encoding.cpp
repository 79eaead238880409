// SwitchEncoding: reads the current file's bytes as UTF-8 or as code page 437.
#include "editor/files/switch_encoding.hpp"

#include "editor/input/prompt.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/records.hpp"
#include "editor/state/text_encoding.hpp"

int16_t SwitchEncoding(WindowInfo* window) {
    FileInfo* file = window->file;
    if (file->eol_mode == EOL_BINARY) {
        warning(window->bottom_row, "a binary file is bytes: it has no text encoding");
        return -1;
    }
    file->encoding = file->encoding == ENCODING_UTF8 ? ENCODING_CP437 : ENCODING_UTF8;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->visible && w->file == file)
            show_attributes(w);
    return 0;
}
