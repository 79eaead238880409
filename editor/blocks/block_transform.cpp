// The per-character block transforms.
#include "editor/blocks/block_transform.hpp"

#include "editor/blocks/block_core.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/history.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "platform/cp437.hpp"
#include "platform/unicode.hpp"

#include <cstring>

namespace {
bool is_lower(uint8_t c) {
    return c >= 'a' && c <= 'z';
}
bool is_upper(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

// The columns of one block line to change: first..last, both included.
struct Range {
    int first;
    int last;
};

Range range_of(const FileInfo* file, int32_t n) {
    const int b = file->block_begin_col;
    const int e = file->block_end_col;
    switch (file->block_type) {
    case LINE:
        return {0, 0x7FFF};
    case STREAM:
        // This case must come first: on a one-line stream the next test would also match and drop
        // the end column.
        if (file->block_begin_line == file->block_end_line)
            return {b, e};
        if (n == file->block_begin_line)
            return {b, 0x7FFF};
        if (n == file->block_end_line)
            return {0, e};
        return {0, 0x7FFF};
    default:
        return {b, e};
    }
}
} // namespace

uint8_t transformed_byte(int16_t command, uint8_t c) {
    switch (command) {
    case BLOCK_UPPER_CASE:
        // Upper and lower case differ in bit 0x20: 'a' is 0x61 and becomes 0x41. The range test
        // keeps digits, signs and bytes from 0x80 up out of it.
        return is_lower(c) ? static_cast<uint8_t>(c & ~0x20) : c;
    case BLOCK_LOWER_CASE:
        return is_upper(c) ? static_cast<uint8_t>(c | 0x20) : c;
    case BLOCK_ROT13:
        // The first half of the alphabet moves up and the second down, so 'm' becomes 'z', 'n'
        // becomes 'a', and a second run restores the text.
        if ((c >= 'a' && c <= 'm') || (c >= 'A' && c <= 'M'))
            return static_cast<uint8_t>(c + 13);
        if ((c >= 'n' && c <= 'z') || (c >= 'N' && c <= 'Z'))
            return static_cast<uint8_t>(c - 13);
        return c;
    case BLOCK_FIX_UUE:
        // Each test looks at the original byte, so 0xE5 ends as 0x5D and is not carried on to
        // 0x7C. Mapping a byte twice would do just that.
        return c == 0x5D ? 0x7C : c == 0xD5 ? 0x5B : c == 0xE5 ? 0x5D : c;
    case BLOCK_STRIP_HI_BIT:
        return static_cast<uint8_t>(c & 0x7F);
    default:
        return c;
    }
}

int transformed_utf8(int16_t command, const char* text, int length, int first, int last, int tab,
                     int limit, char* out, bool& kept) {
    const bool case_map = command == BLOCK_UPPER_CASE || command == BLOCK_LOWER_CASE;
    int n = 0;
    int column = 0;
    for (int i = 0; i < length;) {
        TextChar c = text_char(text, length, i, true);
        const bool inside = column >= first && column <= last;
        if (inside && case_map && !c.raw) {
            char32_t mapped = command == BLOCK_UPPER_CASE ? upper_case(c.code) : lower_case(c.code);
            // The original character is written first and is overwritten only when the mapped one
            // differs and fits, so a refused mapping needs no undoing.
            const int head = static_cast<int>(encode_utf8(c.code, out + n));
            // The rest stands as it is: a longer character goes in only when all fits.
            char bytes[4];
            const int m = static_cast<int>(encode_utf8(mapped, bytes));
            // Counts what is written, the mapped character and all the input still to come. With
            // limit 10, a line of 10 bytes, n and i at 4, head 2 and m 3, the sum is 4 + 3 + 4 =
            // 11, so the character stays and kept is set.
            const bool fits = n + m + (length - i - head) <= limit;
            if (mapped != c.code && fits)
                std::memcpy(out + n, bytes, static_cast<size_t>(m));
            kept = kept || (mapped != c.code && !fits);
            n += mapped != c.code && fits ? m : head;
            std::memcpy(out + n, text + i + head, static_cast<size_t>(c.bytes - head)); // marks
            n += c.bytes - head;
        } else {
            // These bytes map one to one, so this path never changes the length.
            for (int k = 0; k < c.bytes; ++k)
                out[n++] = static_cast<char>(
                    inside ? transformed_byte(command, static_cast<uint8_t>(text[i + k]))
                           : text[i + k]);
        }
        // The column advances by the source character, not by what was written, so the range keeps
        // its meaning when a mapping changes the text. A tab argument of 0 turns the tab stops
        // off.
        column = tab > 0 && text[i] == '\t' ? (column / tab + 1) * tab : column + c.cells;
        i += c.bytes;
    }
    return n;
}

int16_t block_transform(WindowInfo* window) {
    EditorStatus& es = editor_status;
    compress_line_buffer();
    if (store_edited_line(window->current_line, window, 1) != 0 || resolve_block() != 0)
        return -1;
    FileInfo* file = es.marked_file;
    file->modified = 1;
    WindowInfo* owner = block_window();
    // The backup is made before any line is touched; if it fails, the command ends with the text
    // unchanged.
    if (mode_settings.Backups == 1 && owner != nullptr && make_backup_shown(owner) != 0)
        return -1;
    // The command is the same for the whole run, so the byte map is worked out once. Only lines of
    // files that are not UTF-8 use it; transformed_utf8 maps for itself.
    uint8_t map[256];
    for (int c = 0; c < 256; ++c)
        map[c] = transformed_byte(es.command, static_cast<uint8_t>(c));
    const int tab = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 8;
    const bool utf8 = utf8_text(file);
    bool kept = false;
    LineNode* line = file->block_start;
    for (int32_t n = file->block_begin_line; n <= file->block_end_line && !is_sentinel(line);
         ++n, line = line->next()) {
        Range range = range_of(file, n);
        if (utf8) {
            // A case mapping may change a character's length: the line gets a new text.
            static char out[EXPAND_BUFFER_SIZE + 4];
            // A line with no text gets length 0, so transformed_utf8 never reads through a null
            // pointer.
            const int length = line->length() > 0 && line->text() != nullptr ? line->length() : 0;
            int m = transformed_utf8(es.command, line->text(), length, range.first, range.last,
                                     mode_settings.InflateTabs ? tab : 0,
                                     display_info.max_line_length, out, kept);
            // Running out of memory leaves the loop, not the function: the lines already changed
            // still need the repaint below.
            if (set_line_text(file, line, out, m) != 0) {
                warning(window, "Out of memory");
                break;
            }
            line->set_dirty(1);
            continue;
        }
        history_copy_text(file, line); // the bytes change in place
        line->set_dirty(1);
        uint8_t* text = reinterpret_cast<uint8_t*>(line->text());
        // Under tab inflation the range is of display columns: a character counts by the
        // column it starts at.
        int column = 0;
        for (int i = 0; i < line->length(); ++i) {
            // Columns only grow along the line, so nothing after this point can be in the range.
            if (column > range.last)
                break;
            const uint8_t c = text[i];
            if (column >= range.first)
                text[i] = map[c];
            // The test uses c, the byte before mapping. Stripping the high bit turns 0x89 into
            // 0x09, a tab, yet it still counts as the one column it took when the block was
            // marked.
            column = mode_settings.InflateTabs && c == '\t' ? (column / tab + 1) * tab : column + 1;
        }
    }
    // The lines were changed directly in their nodes, so what the line buffer holds no longer
    // counts as loaded.
    es.buffer_loaded = 0;
    file->display_state = REPAINT_ALL;
    // One warning covers the whole block, however many characters had to stay as they were.
    if (kept)
        warning(window, "Error: line would be too long.");
    return 0;
}
