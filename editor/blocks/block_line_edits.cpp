// BlockTrimTrailing and BlockEmailReply.
#include "editor/blocks/block_line_edits.hpp"

#include "editor/blocks/block_core.hpp"

#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/window_position.hpp"

#include <cstring>

namespace {
// The common start: the cursor line stored, the block resolved, a line block, its file
// backed up. 0 to go on; else result holds what the command returns: BlockEmailReply
// (reply) returns 0 for every failure but the refusal, BlockTrimTrailing the store's result.
int16_t start(WindowInfo* window, const char* refusal, bool reply, int16_t& result,
              WindowInfo& work) {
    EditorStatus& es = editor_status;
    compress_line_buffer();
    int16_t stored = store_edited_line(window->current_line, window, 1);
    result = reply ? 0 : stored;
    if (stored != 0 || resolve_block() != 0)
        return -1;
    FileInfo* file = es.marked_file;
    if (file->block_type != LINE) {
        warning(window, refusal);
        result = -1;
        return -1;
    }
    WindowInfo* owner = block_window();
    if (owner == nullptr)
        return -1;
    if (mode_settings.Backups == 1) {
        file->modified = 1;
        if (make_backup_shown(owner) != 0) {
            result = reply ? 0 : -1;
            return -1;
        }
    }
    // Lines are stored through an invisible copy of the block window: the windows are put
    // back on their lines afterwards, offsets and all.
    copy_window(&work, owner);
    work.visible = 0;
    return 0;
}

void finish(FileInfo* file) {
    editor_status.buffer_loaded = 0;
    replace_windows(file); // the stores shifted the offsets of the wrong windows
    show_free_memory();
}
} // namespace

namespace {
bool trim_line(LineNode* line) {
    load_line(line);
    return true; // the store trims it
}

bool quote_line(LineNode* line) {
    EditorStatus& es = editor_status;
    load_line(line);
    const bool quoted = es.buffer_length > 0 && es.line_buffer[0] == '>';
    const int length = quoted ? 1 : 2;
    if (es.buffer_length + length >= display_info.max_line_length)
        return false; // left as it is
    std::memmove(es.line_buffer + length, es.line_buffer, es.buffer_length);
    std::memcpy(es.line_buffer, quoted ? ">" : "> ", length);
    es.buffer_length = static_cast<int16_t>(es.buffer_length + length);
    return true;
}
} // namespace

int16_t BlockTrimTrailing(WindowInfo* window) {
    const int16_t trim = mode_settings.TrimTrailingBlanks;
    WindowInfo work;
    int16_t result = 0;
    if (start(window, "can only trim trailing space in line blocks", false, result, work) != 0)
        return result;
    FileInfo* file = editor_status.marked_file;
    mode_settings.TrimTrailingBlanks = 1;
    bool changed = false;
    int16_t status = store_each_line(work, trim_line, changed);
    mode_settings.TrimTrailingBlanks = trim;
    finish(file);
    return status;
}

int16_t BlockEmailReply(WindowInfo* window) {
    WindowInfo work;
    int16_t result = 0;
    if (start(window, "can only e-mail reply in line blocks", true, result, work) != 0)
        return result;
    FileInfo* file = editor_status.marked_file;
    bool changed = false;
    (void)store_each_line(work, quote_line, changed);
    finish(file);
    return 0;
}
