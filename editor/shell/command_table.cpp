// The dispatch table, made from the command list: one handler per FunctionCode.
#include "editor/shell/command_table.hpp"

#include "editor/shell/editor_loop.hpp"
#include "editor/text/line_store.hpp"
#include "editor/windows/window_cycle.hpp"
#include "editor/windows/window_size.hpp"
#include "editor/windows/window_split.hpp"
#include "editor/windows/window_zoom.hpp"

#include "editor/display/keyboard.hpp"

#include "editor/edit/backspace.hpp"
#include "editor/edit/centering.hpp"
#include "editor/edit/character_deletion.hpp"
#include "editor/edit/column_movement.hpp"
#include "editor/edit/date_stamp.hpp"
#include "editor/edit/del_end_of_line.hpp"
#include "editor/edit/dirty_lines.hpp"
#include "editor/edit/delete_line.hpp"
#include "editor/edit/duplicate_line.hpp"
#include "editor/edit/file_movement.hpp"
#include "editor/edit/join_line.hpp"
#include "editor/edit/jump_to_line.hpp"
#include "editor/edit/justify.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/edit/line_movement.hpp"
#include "editor/edit/margins.hpp"
#include "editor/edit/markers.hpp"
#include "editor/edit/mode_toggles.hpp"
#include "editor/edit/paragraph_format.hpp"
#include "editor/edit/scrolling.hpp"
#include "editor/edit/tabs.hpp"
#include "editor/edit/typing.hpp"
#include "editor/edit/undo_commands.hpp"
#include "editor/edit/word_delete.hpp"
#include "editor/edit/word_movement.hpp"
#include "editor/files/open_file.hpp"
#include "editor/files/quit.hpp"
#include "editor/files/save.hpp"
#include "editor/files/set_file_attributes.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/paint.hpp"

namespace {
// Commands whose subsystem is not built yet do nothing.
int16_t not_built(WindowInfo*) {
    return 0;
}
} // namespace

const CommandEntry command_table[FUNCTION_COUNT] = {
#define KWE_COMMAND(code, id, name, handler, flags) {handler, flags},
#include "common/commands.def"
#undef KWE_COMMAND
};

// The rows are in code order, so the table index is the FunctionCode.
#define KWE_COMMAND(code, id, name, handler, flags) static_assert(id == code);
#include "common/commands.def"
#undef KWE_COMMAND

namespace {
// The write-back a command's flags ask for: false when the line could not be stored, and
// then the command does nothing at all.
bool written_back(const CommandEntry& entry, WindowInfo* window) {
    return (entry.flags & WRITES_BACK) == 0 || write_back(window) == 0;
}
} // namespace

int16_t run_command_steps(int16_t function, WindowInfo* window) {
    const CommandEntry& entry = command_table[function];
    return written_back(entry, window) ? entry.handler(window) : int16_t{-1};
}

int16_t run_command(int16_t function, WindowInfo* window) {
    const CommandEntry& entry = command_table[function];
    if (!written_back(entry, window))
        return -1;
    int16_t status = entry.handler(window);
    if (entry.flags & SYNCED)
        sync_windows(window);
    return status;
}
