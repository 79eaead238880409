// Typing a character into the cursor line, in insert or overwrite mode.
#include "editor/edit/typing.hpp"

#include "common/function_codes.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/input/prompt.hpp"

#include "editor/edit/word_wrap.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/cp437.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The bytes a key (with the text its reading carried) types into the file, by its encoding: in a
// UTF-8 file a character 128-255 is the code page 437 character it names, a character the reading
// carried is its UTF-8; in a code page 437 file the byte. 0 when the file cannot hold it.
size_t typed_bytes(const FileInfo* file, int16_t key, char32_t text, char* out) {
    const uint8_t byte = static_cast<uint8_t>(key & 0xFF);
    if (is_raw_byte_character(text)) {
        out[0] = static_cast<char>(text & 0xFF);
        return 1;
    }
    if (utf8_text(file) && (text != 0 || byte >= 0x80))
        return encode_utf8(text != 0 ? text : cp437_to_unicode(byte), out);
    // The look-alike byte code page 437 has for the character typed goes in as it always did.
    uint8_t look_alike = 0;
    if (text != 0 && !(cp437_from_unicode(text, look_alike) && look_alike == byte))
        return 0;
    out[0] = static_cast<char>(byte);
    return 1;
}
} // namespace

bool can_type(const FileInfo* file, int16_t key, char32_t text) {
    char bytes[4];
    return key < 0 || key >= 256 || typed_bytes(file, key, text, bytes) != 0;
}

void refuse_character(WindowInfo* window, char32_t text) {
    char message[64];
    std::snprintf(message, sizeof message, "U+%04X is not in code page 437",
                  static_cast<unsigned>(text));
    warning(window, message);
}

int16_t type_character(WindowInfo* window) {
    return type_text(window, editor_status.macro_playing ? 0 : key_text());
}

int16_t type_text(WindowInfo* window, char32_t text) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (es.key >= 256 || es.key < 0)
        return 0;
    char bytes[4];
    const size_t count = typed_bytes(file, es.key, text, bytes);
    if (count == 0) {
        refuse_character(window, text);
        return -1;
    }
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
    const int column_before = window->line_col;
    const bool utf8 = utf8_text(file);
    if (column_before >= max) {
        warning(window, "cannot insert more characters");
        return -1;
    }
    load_cursor_line(window);
    const int n = es.buffer_length;
    // Where the character goes in the line's bytes (past the end, after the blanks up to it).
    const int k = index_at(es.line_buffer, n, column_before, utf8);
    if (k >= max) {
        warning(window, "cannot insert more characters");
        return -1;
    }
    const int fill = k > n ? k - n : 0;
    const int width = static_cast<int>(count);
    // Overwrite replaces the character under the cursor, up to the line's end.
    const int replaced =
        mode_settings.InsertMode || k >= n ? 0 : next_char(es.line_buffer, n, k, utf8) - k;
    const int growth = width - replaced;
    int16_t result = 0;
    int column = column_before;
    if (growth + fill + n >= max) {
        warning(window, "no more room to add");
        result = -1;
    } else {
        char* text = es.line_buffer;
        std::memmove(text + k + growth, text + k - fill, n - (k - fill));
        std::memset(text + k - fill, ' ', fill);
        std::memcpy(text + k, bytes, count);
        es.buffer_length = static_cast<int16_t>(n + growth + fill);
        // The cursor passes the cells of the character typed (none for a mark, which joins
        // the character before it).
        column = column_at(text, es.buffer_length, k + width, utf8);
        compress_line_buffer();

        if (file->display_state != REPAINT_ALL)
            file->display_state = REPAINT_OTHERS;
        window->current_line->set_dirty(1);
        repaint_line(window);
        for (int step = column_before; step < column; ++step) {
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
        }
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
