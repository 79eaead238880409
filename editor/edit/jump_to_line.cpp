// JumpToLine: the cursor to a line number typed at a prompt, keeping its column.
#include "editor/edit/jump_to_line.hpp"

#include "editor/display/prompt.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"

#include "editor/screen/show_line.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_store.hpp"

#include <cstdio>

namespace {
// Room for any answer the prompt can give: it holds at most a screen row.
constexpr int ANSWER_SIZE = 256;

// Leading blanks, an optional sign, then digits up to the first other character; no digit
// reads as 0. Values too large for a line number are kept out of range rather than wrapped.
int64_t read_number(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT32_MAX)
            value = value * 10 + (*text - '0');
    return negative ? -value : value;
}

// Walks to line n, keeping line_offset in step; from whichever of the cursor line, line 1 and
// the end-of-file line is nearest.
LineNode* walk_to_line(WindowInfo* window, int32_t n) {
    LineCursor cursor = cursor_of(window);
    const int64_t from_cursor = n > cursor.number ? n - cursor.number : cursor.number - n;
    const int64_t from_end = static_cast<int64_t>(window->file->line_count) + 1 - n;
    if (n - 1 <= from_cursor && n - 1 <= from_end)
        cursor = file_start(window->file);
    else if (from_end < from_cursor)
        cursor = file_end(window->file);
    while (cursor.number < n)
        cursor.down();
    while (cursor.number > n)
        cursor.up();
    window->line_offset = cursor.offset;
    return cursor.line;
}
} // namespace

int16_t JumpToLine(WindowInfo* window) {
    char answer[ANSWER_SIZE] = "";
    if (read_line("Line number: ", window->bottom_row, answer, sizeof answer,
                  color(ColorEntry::MessageLine)) != 0 ||
        answer[0] == '\0')
        return -1;
    const int64_t n = read_number(answer);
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
    LineNode* line = walk_to_line(window, target);
    const int old_first_col = window->first_col;
    // The column is the cursor's own, a display column already.
    move_to_found_column(window, line, target, window->line_col);
    if (window->file->display_state == REPAINT_NONE)
        show_cursor_line(window);
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
    return 0;
}
