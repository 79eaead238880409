// Cost of one movement command near the middle of a 10-line file and of a 1.5-million-line one.
#include "editor/screen/display_info.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/shell/configuration.hpp"
#include "editor/text/editor_status.hpp"
#include "editor/text/load_file.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int RUNS = 20000;
constexpr std::chrono::milliseconds TIME_PER_COMMAND{200};

FileInfo* build_file(int32_t lines) {
    int16_t status = 0;
    auto* file = new FileInfo{};
    file->last_line = new_sentinel(status);
    file->first_line = file->last_line;
    file->undo_bottom = new_sentinel(status);
    file->undo_top = file->undo_bottom;
    file->eol_mode = EOL_LF;
    file->backed_up = 1;
    file->window_count = 1;
    LineNode* after = file->last_line;
    for (int32_t i = 1; i <= lines; ++i) {
        std::string text = "line " + std::to_string(i) + " of the file";
        LineNode* node = new_line_node(status);
        node->length = static_cast<int16_t>(text.size());
        node->text = static_cast<char*>(far_alloc(text.size(), status));
        std::memcpy(node->text, text.data(), text.size());
        append_line(file, after, node);
        after = node;
    }
    file->line_count = lines;
    return file;
}

// A full-screen window with the cursor on the middle row, on the file's middle line.
WindowInfo* middle_window(FileInfo* file) {
    auto* w = new WindowInfo{};
    w->file = file;
    w->top_row = 1;
    w->bottom_row = display_info.last_row;
    w->end_col = static_cast<int16_t>(last_column());
    w->page_lines = static_cast<int16_t>(w->bottom_row - w->top_row);
    w->visible = 1;
    w->letter = 'a';
    w->current_line = file->first_line;
    w->line_number = 1;
    for (int32_t i = 1; i < file->line_count / 2; ++i) {
        w->line_offset += w->current_line->length;
        w->current_line = w->current_line->next;
        ++w->line_number;
    }
    const int32_t middle_offset = (w->bottom_row - w->top_row) / 2;
    w->cursor_row = static_cast<int16_t>(
        w->top_row + (w->line_number - 1 < middle_offset ? w->line_number - 1 : middle_offset));
    w->line_col = 5;
    w->cursor_col = 5;
    return w;
}

// Nanoseconds per run of command, the window put back where it was before every run; RUNS runs
// or as many as fit in TIME_PER_COMMAND.
double cost(int16_t command, WindowInfo* window) {
    WindowInfo start;
    copy_window(&start, window);
    editor_status.command = command;
    std::chrono::nanoseconds total{0};
    int runs = 0;
    for (; runs < RUNS && total < TIME_PER_COMMAND; ++runs) {
        copy_window(window, &start);
        auto begin = std::chrono::steady_clock::now();
        command_table[command](window);
        total += std::chrono::steady_clock::now() - begin;
    }
    copy_window(window, &start);
    return static_cast<double>(total.count()) / runs;
}
} // namespace

int main() {
    mode_settings.SyncMode = 0;
    display_info.screen_columns = Screen::COLUMNS;
    display_info.last_row = Screen::ROWS - 2;
    display_info.mode_line_row = Screen::ROWS - 1;
    display_info.max_line_length = 1040;
    editor_status.page_overlap = 1;

    FileInfo* small_file = build_file(10);
    FileInfo* big_file = build_file(1'500'000);
    WindowInfo* small = middle_window(small_file);
    WindowInfo* big = middle_window(big_file);
    std::printf("%-12s %14s %14s\n", "FunctionCode", "10 lines ns", "1.5M lines ns");
    for (int16_t command = 3; command <= 29; ++command) {
        if (command == JUMP_TO_LINE) // it asks for a number
            continue;
        editor_status.current_window = small;
        editor_status.current_file = small_file;
        double a = cost(command, small);
        editor_status.current_window = big;
        editor_status.current_file = big_file;
        double b = cost(command, big);
        std::printf("%-12d %14.0f %14.0f\n", command, a, b);
    }
    return 0;
}
