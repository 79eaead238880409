// Cost of one movement command near the middle of a 10-line file and of a 1.5-million-line one.
#include "editor/shell/command_table.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "tests/support/text_fixture.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int RUNS = 20000;
constexpr std::chrono::milliseconds TIME_PER_COMMAND{200};

std::vector<std::string> numbered_lines(int32_t count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i) + " of the file");
    return lines;
}

// A full-screen window with the cursor near the middle row, on the file's middle line.
WindowInfo* middle_window(FileInfo* file) {
    WindowInfo* w = make_window(file);
    const int32_t middle_offset = (w->bottom_row - w->top_row) / 2;
    while (w->line_number < file->line_count / 2) {
        w->line_offset += w->current_line->length();
        w->current_line = w->current_line->next();
        ++w->line_number;
        if (w->line_number - 1 <= middle_offset)
            ++w->cursor_row;
    }
    set_column(w, 5, w->start_col + 5);
    return w;
}

// Nanoseconds per run of command, the window put back where it was before every run; RUNS runs
// or as many as fit in TIME_PER_COMMAND.
double cost(int16_t command, WindowInfo* window) {
    EditorStatus& es = editor_status;
    es.current_window = window;
    es.current_file = window->file;
    es.command = command;
    WindowInfo start;
    copy_window(&start, window);
    std::chrono::nanoseconds total{0};
    int runs = 0;
    for (; runs < RUNS && total < TIME_PER_COMMAND; ++runs) {
        copy_window(window, &start);
        auto begin = std::chrono::steady_clock::now();
        run_command(command, window);
        total += std::chrono::steady_clock::now() - begin;
    }
    copy_window(window, &start);
    return static_cast<double>(total.count()) / runs;
}
} // namespace

int main() {
    reset_editor_state();
    WindowInfo* small = middle_window(make_file(numbered_lines(10)));
    WindowInfo* big = middle_window(make_file(numbered_lines(1'500'000)));
    std::printf("%-12s %14s %14s\n", "FunctionCode", "10 lines ns", "1.5M lines ns");
    for (int16_t command = NEXT_LINE; command <= 29; ++command) {
        if (command == JUMP_TO_LINE) // it asks for a number
            continue;
        const double small_cost = cost(command, small);
        std::printf("%-12d %14.0f %14.0f\n", command, small_cost, cost(command, big));
    }
    return 0;
}
