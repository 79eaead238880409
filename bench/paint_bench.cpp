// Painting cost: time and cells for whole windows of long, tabbed lines, and an idle update.
#include "common/shipped_configuration.hpp"
#include "editor/display/video.hpp"
#include "editor/screen/paint.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// A file of `count` copies of `text` and one full-screen window on it.
WindowInfo* window_on_lines(int count, const std::string& text) {
    int16_t status = 0;
    auto* file = new FileInfo{};
    (void)start_file_text(file); // a benchmark has its memory
    for (int i = 0; i < count; ++i) {
        LineNode* node = new_line_node(status);
        node->set_length(static_cast<int16_t>(text.size()));
        node->set_text(static_cast<char*>(far_alloc(text.size(), status)));
        std::memcpy(node->text(), text.data(), text.size());
        insert_line_before(file, file->last_line, node);
    }
    file->line_count = count;
    file->file_number = 1;
    editor_status.file_list = file;
    auto* w = new WindowInfo{};
    w->file = file;
    w->current_line = file->first_line;
    w->line_number = 1;
    w->top_row = 1;
    w->bottom_row = display_info.last_row;
    w->cursor_row = 1;
    w->end_col = static_cast<int16_t>(last_column());
    w->visible = 1;
    w->letter = 'a';
    editor_status.window_list = w;
    editor_status.current_window = w;
    return w;
}

template <typename Paint> void measure(const char* name, WindowInfo* w, Paint paint) {
    constexpr int ROUNDS = 20000;
    // cells_written is a running total, so the cost of this run is the difference between two
    // readings, averaged over the rounds just like the time.
    uint64_t cells = cells_written();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i)
        paint(w);
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count() / ROUNDS;
    double per = static_cast<double>(cells_written() - cells) / ROUNDS;
    std::printf("%-44s %9.0f ns %7.0f cells\n", name, ns, per);
}
} // namespace

int main() {
    configuration = shipped_configuration();
    display_info.screen_columns = Screen::CLASSIC_COLUMNS;
    display_info.last_row = Screen::CLASSIC_ROWS - 2;
    display_info.mode_line_row = Screen::CLASSIC_ROWS - 1;
    display_info.max_line_length = 1040;
    for (int i = 0; i < COLOR_COUNT; ++i)
        display_info.colors[i] = configuration.colors.sets[1][i];

    std::string tabbed;
    while (tabbed.size() < 1000)
        tabbed += "\tword, word;";
    WindowInfo* w = window_on_lines(100, tabbed);
    mode_settings.InflateTabs = 0;
    measure("paint_window, 1000-byte lines", w, paint_window);
    mode_settings.InflateTabs = 1;
    measure("paint_window, 1000-byte lines, tabs inflated", w, paint_window);
    w->file->block_type = STREAM;
    w->file->block_begin_line = 2;
    w->file->block_end_line = 20;
    measure("paint_window, inflated, stream block", w, paint_window);
    w->file->display_state = REPAINT_NONE;
    measure("update_screen, nothing asked", w, update_screen);
    measure("update_screen, current window asked", w, [](WindowInfo* window) {
        window->file->display_state = REPAINT_CURRENT;
        update_screen(window);
    });
    return 0;
}
