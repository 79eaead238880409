// The dispatch table, made from the command list: one handler per FunctionCode.
#include "editor/shell/command_table.hpp"

#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"

// Every handler is declared by its row: a command is one row in the list plus its handler.
#define KWE_COMMAND(code, id, name, handler, flags) int16_t handler(WindowInfo* window);
#include "common/commands.def"
#undef KWE_COMMAND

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

void show_history_cut(WindowInfo* window) {
    WindowInfo* shown =
        editor_status.current_window != nullptr ? editor_status.current_window : window;
    // Shown, not waited on: a cut may come in the middle of a macro or a prompt's work.
    if (history_cut_notice() != nullptr && shown != nullptr)
        show_text("Memory is short: the oldest undo steps are dropped", message_row(shown));
}

int16_t run_command_steps(int16_t function, WindowInfo* window) {
    const CommandEntry& entry = command_table[function];
    return written_back(entry, window) ? entry.handler(window) : int16_t{-1};
}

int16_t run_command(int16_t function, WindowInfo* window) {
    const CommandEntry& entry = command_table[function];
    // The command's changes are one step of each file's history; a store of the line
    // buffer before it still ends the edits that made it.
    history_command_begin(window, function);
    int16_t status = -1;
    if (written_back(entry, window)) {
        status = entry.handler(window);
        if (entry.flags & SYNCED)
            sync_windows(window);
    }
    history_command_end();
    show_history_cut(window);
    return status;
}
