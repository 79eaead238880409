// The dispatch table, made from the command list: one handler per FunctionCode.
#include "editor/shell/command_table.hpp"

#include "editor/text/line_store.hpp"
#include "editor/windows/window_cycle.hpp"
#include "editor/windows/window_size.hpp"
#include "editor/windows/window_split.hpp"
#include "editor/windows/window_zoom.hpp"

#include "editor/display/keyboard.hpp"
#include "editor/edit/line_editing.hpp"
#include "editor/edit/movement.hpp"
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

int16_t run_command_steps(int16_t function, WindowInfo* window) {
    const CommandEntry& entry = command_table[function];
    if ((entry.flags & WRITES_BACK) && write_back(window) != 0)
        return -1;
    return entry.handler(window);
}

int16_t run_command(int16_t function, WindowInfo* window) {
    int16_t status = run_command_steps(function, window);
    if (command_table[function].flags & SYNCED)
        sync_windows(window);
    return status;
}
