// The per-character block transforms.
#include "editor/blocks/block_transform.hpp"

#include "editor/blocks/block_core.hpp"

#include "common/function_codes.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "editor/text/tab_expand.hpp"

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
        return is_lower(c) ? static_cast<uint8_t>(c & ~0x20) : c;
    case BLOCK_LOWER_CASE:
        return is_upper(c) ? static_cast<uint8_t>(c | 0x20) : c;
    case BLOCK_ROT13:
        if ((c >= 'a' && c <= 'm') || (c >= 'A' && c <= 'M'))
            return static_cast<uint8_t>(c + 13);
        if ((c >= 'n' && c <= 'z') || (c >= 'N' && c <= 'Z'))
            return static_cast<uint8_t>(c - 13);
        return c;
    case BLOCK_FIX_UUE:
        return c == 0x5D ? 0x7C : c == 0xD5 ? 0x5B : c == 0xE5 ? 0x5D : c;
    case BLOCK_STRIP_HI_BIT:
        return static_cast<uint8_t>(c & 0x7F);
    default:
        return c;
    }
}

int16_t block_transform(WindowInfo* window) {
    EditorStatus& es = editor_status;
    compress_line_buffer();
    if (store_edited_line(window->current_line, window, 1) != 0 || resolve_block() != 0)
        return -1;
    FileInfo* file = es.marked_file;
    file->modified = 1;
    WindowInfo* owner = block_window();
    if (mode_settings.Backups == 1 && owner != nullptr && make_backup_shown(owner) != 0)
        return -1;
    uint8_t map[256];
    for (int c = 0; c < 256; ++c)
        map[c] = transformed_byte(es.command, static_cast<uint8_t>(c));
    const int tab = mode_settings.PTabSize > 0 ? mode_settings.PTabSize : 8;
    LineNode* line = file->block_start;
    for (int32_t n = file->block_begin_line; n <= file->block_end_line && !is_sentinel(line);
         ++n, line = line->next()) {
        history_copy_text(file, line); // the bytes change in place
        line->set_dirty(1);
        Range range = range_of(file, n);
        uint8_t* text = reinterpret_cast<uint8_t*>(line->text());
        // Under tab inflation the range is of display columns: a character counts by the
        // column it starts at.
        int column = 0;
        for (int i = 0; i < line->length(); ++i) {
            if (column > range.last)
                break;
            const uint8_t c = text[i];
            if (column >= range.first)
                text[i] = map[c];
            column = mode_settings.InflateTabs && c == '\t' ? (column / tab + 1) * tab : column + 1;
        }
    }
    es.buffer_loaded = 0;
    file->display_state = REPAINT_ALL;
    return 0;
}
