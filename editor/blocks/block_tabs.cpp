// The block tab commands.
#include "editor/blocks/block_tabs.hpp"

#include "editor/blocks/block_core.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/window_position.hpp"

#include <cstring>

namespace {
// A PTabSize of zero or less counts as 8, so the divisions by the tab width in expand_all_tabs
// cannot meet a zero from here.
int tab_size() {
    return mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 8;
}

int count_tabs(const char* text, int length) {
    int n = 0;
    for (int i = 0; i < length; ++i)
        n += text[i] == '\t';
    return n;
}

// The common start: the cursor line stored, the block resolved and a line block. 0 to go
// on with work, a copy of the block window; else result holds what the command returns.
int16_t start(WindowInfo* window, bool compress, int16_t& result, WindowInfo& work) {
    EditorStatus& es = editor_status;
    if (compress)
        compress_line_buffer();
    // A failed store ends the command with the store's own status. Past this point result is 0,
    // and that is what the exits for no block and for no block window hand back.
    result = store_edited_line(window->current_line, window, 1);
    if (result != 0)
        return -1;
    if (resolve_block() != 0)
        return -1; // no block: 0
    if (es.marked_file->block_type != LINE) {
        warning(window, "can only expand tabs in line blocks");
        result = -1;
        return -1;
    }
    WindowInfo* owner = block_window();
    if (owner == nullptr)
        return -1;
    // The walk over the lines runs on this copy, so clearing visible leaves the owner's own flag
    // as it is.
    copy_window(&work, owner);
    work.visible = 0;
    return 0;
}

// A step for store_each_line: true means that the line's new text stands in line_buffer with its
// size in buffer_length, false that the line stays as it is.
bool expand_line(LineNode* line) {
    EditorStatus& es = editor_status;
    // The length is tested first, so an empty line never reaches memchr.
    if (line->length() <= 0 || std::memchr(line->text(), '\t', line->length()) == nullptr)
        return false;
    char out[EXPAND_BUFFER_SIZE];
    int n = expand_all_tabs(line->text(), line->length(), tab_size(), out,
                            display_info.max_line_length, utf8_text(es.marked_file));
    if (n < 0)
        return false; // it would pass the longest line: left as it is
    // The line is loaded before the copy; the other way round, loading would put the old text over
    // the expanded one.
    load_line(line);
    std::memcpy(es.line_buffer, out, n);
    es.buffer_length = static_cast<int16_t>(n);
    return true;
}

// Follows the same contract as expand_line. With indent_only just the leading blanks and tabs are
// compressed, and the remainder is carried over byte for byte.
bool compress_line(LineNode* line, bool indent_only) {
    EditorStatus& es = editor_status;
    if (line->length() <= 0)
        return false;
    const char* text = line->text();
    const int length = line->length();
    int part = length;
    if (indent_only) {
        part = 0;
        while (part < length && (text[part] == ' ' || text[part] == '\t'))
            ++part;
    }
    TextSpan compressed = compress_tabs(text, part);
    // Only a gain in tabs counts as a change: a part that held two tabs and still holds two after
    // compression is left alone.
    if (count_tabs(compressed.text, compressed.length) <= count_tabs(text, part))
        return false;
    load_line(line);
    std::memcpy(es.line_buffer, compressed.text, compressed.length);
    // The tail follows the compressed part. With 20 bytes, an indent of 8 and a compressed indent
    // of 1, 12 bytes are moved and buffer_length becomes 13. For a whole line, part equals length
    // and the tail is empty.
    std::memcpy(es.line_buffer + compressed.length, text + part, length - part);
    es.buffer_length = static_cast<int16_t>(compressed.length + length - part);
    return true;
}

bool compress_all(LineNode* line) {
    return compress_line(line, false);
}

bool compress_line_indent(LineNode* line) {
    return compress_line(line, true);
}
} // namespace

int expand_all_tabs(const char* text, int length, int tab, char* out, int out_size, bool utf8) {
    int n = 0;
    int column = 0;
    for (int i = 0; i < length;) {
        TextChar c = text_char(text, length, i, utf8);
        const bool is_tab = text[i] == '\t';
        // With stops every 8, a tab at column 3 ends at 8 and gives five blanks; one at column 8
        // ends at 16, so a tab always yields at least one blank.
        int stop = is_tab ? (column / tab + 1) * tab : column + c.cells;
        // Checked before each write, so out is never overrun; after -1 it may hold the beginning
        // of the line.
        if (n + (is_tab ? stop - column : c.bytes) > out_size)
            return -1;
        if (is_tab) {
            for (; column < stop; ++column)
                out[n++] = ' ';
        } else {
            std::memcpy(out + n, text + i, static_cast<size_t>(c.bytes));
            n += c.bytes;
            column = stop;
        }
        i += c.bytes;
    }
    return n;
}

int16_t BlockExpandTabs(WindowInfo* window) {
    WindowInfo work;
    int16_t result = 0;
    if (start(window, false, result, work) != 0)
        return result;
    bool changed = false;
    int16_t status = store_each_line(work, expand_line, changed);
    // The windows are replaced whenever a line changed, whatever status says, since a walk that
    // ended early may have altered lines before it stopped.
    if (changed)
        replace_windows(editor_status.marked_file);
    return status;
}

int16_t block_compress_tabs(WindowInfo* window) {
    WindowInfo work;
    int16_t result = 0;
    // Both compress commands arrive here, and the command code alone picks the step that
    // store_each_line applies.
    const bool indent = editor_status.command == BLOCK_INDENT_TABS;
    if (start(window, true, result, work) != 0)
        return result;
    bool changed = false;
    int16_t status = store_each_line(work, indent ? compress_line_indent : compress_all, changed);
    if (changed)
        replace_windows(editor_status.marked_file);
    return status;
}
