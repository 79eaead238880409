// JumpToLine: the cursor to a line number typed at a prompt, keeping its column.
#include "editor/edit/jump_to_line.hpp"

#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/edit/number_answer.hpp"
#include "editor/input/prompt.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <cstdio>

namespace {
// Room for any answer the prompt can give: it holds at most a screen row.
constexpr int ANSWER_SIZE = 256;
} // namespace

int16_t JumpToLine(WindowInfo* window) {
    char answer[ANSWER_SIZE] = "";
    if (read_line("Line number: ", window->bottom_row, answer, sizeof answer,
                  color(ColorEntry::MessageLine)) != 0 ||
        answer[0] == '\0')
        return -1;
    const int64_t n = read_decimal(answer);
    const int32_t line_count = window->file->line_count;
    if (n < 1 || n > line_count) {
        char message[64];
        std::snprintf(message, sizeof message, "must be in the range 1 - %ld",
                      static_cast<long>(line_count));
        warning(window, message);
        return -1;
    }
    show_line(window);
    const auto target = static_cast<int32_t>(n);
    const LineCursor found = walk_to_line(window, target);
    window->line_offset = found.offset;
    LineNode* line = found.line;
    const int old_first_col = window->first_col;
    // The column is the cursor's own, a display column already.
    move_to_found_column(window, line, target, window->line_col);
    if (window->file->display_state == REPAINT_NONE)
        show_cursor_line(window);
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
    return 0;
}
