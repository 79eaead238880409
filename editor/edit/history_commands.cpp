// Undo and Redo: the steps of a file's history, taken back and done again.
#include "editor/edit/history_commands.hpp"

#include "editor/edit/edit_steps.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"

namespace {
int16_t move_in_history(WindowInfo* window, bool forward) {
    switch (forward ? history_redo(window) : history_undo(window)) {
    case HistoryMove::NOTHING:
        warning(window, forward ? "Nothing to redo" : "Nothing to undo");
        return -1;
    case HistoryMove::OTHER_FILE_FIRST:
        warning(window, forward ? "Redo the other file's earlier change first"
                                : "Undo the other file's later change first");
        return -1;
    case HistoryMove::MOVED:
        break;
    }
    // Every file a step touched repaints; the line readouts follow the cursor.
    repaint_every_file();
    refresh_line_readouts(window);
    return 0;
}
} // namespace

int16_t Undo(WindowInfo* window) {
    return move_in_history(window, false);
}

int16_t Redo(WindowInfo* window) {
    return move_in_history(window, true);
}
