// Building files and windows in memory for unit tests, through the text model alone.
#include "tests/support/text_fixture.hpp"

#include "common/shipped_configuration.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/text/file_list.hpp"
#include "platform/far_memory.hpp"
#include "platform/screen.hpp"
#include "tests/support/test_console.hpp"

#include <cstring>

// Puts the global editor state into a known condition and builds files and windows directly as
// linked structures, so that a test needs no file on disk. reset_editor_state has to run first,
// because the builders hang their results on the lists in editor_status and read its counters and
// the screen size from display_info. make_file chains line nodes up to a sentinel and makes the
// file current; make_window then opens a view on such a file and makes both current. The remaining
// functions read lines, nodes and screen rows back for comparison.
void reset_editor_state() {
    // What the last test left: its windows, and its files with their lines and undo entries.
    EditorStatus& old = editor_status;
    // The successor is read before the delete, since w->next is gone afterwards; the file loop
    // below does the same.
    for (WindowInfo* w = old.window_list; w != nullptr;) {
        WindowInfo* next = w->next;
        delete w;
        w = next;
    }
    for (FileInfo* f = old.file_list; f != nullptr;) {
        FileInfo* next = f->next;
        free_file(f);
        f = next;
    }
    diff_definition = DiffDefinition{}; // it pointed at the windows just freed
    configuration = shipped_configuration();
    // The list heads still point at freed memory until this clears them. A null current_file is
    // also what makes make_file start a new list.
    std::memset(&editor_status, 0, sizeof editor_status);
    EditorStatus& es = editor_status;
    es.find_pattern.undefined = -1;
    es.seize_pattern.undefined = -1;
    es.record_length = 64;
    es.page_overlap = 1;
    DisplayInfo& d = display_info;
    d.screen_columns = Screen::CLASSIC_COLUMNS;
    // With 25 rows the text area ends at row 23 and the mode line takes row 24, which matches
    // make_window's default bottom_row of 23.
    d.last_row = Screen::CLASSIC_ROWS - 2;
    d.mode_line_row = Screen::CLASSIC_ROWS - 1;
    d.max_line_length = 1040;
    d.adapter = VGA;
    d.insert_cursor = 0x0B0C;
    d.overwrite_cursor = 0x070B;
    for (int i = 0; i < COLOR_COUNT; ++i)
        d.colors[i] = configuration.colors.sets[1][i];
    video_memory() = Screen{};
    far_set_budget(0);
    use_test_keys("");
}

FileInfo* make_file(const std::vector<std::string>& lines, const char* name) {
    EditorStatus& es = editor_status;
    int16_t status = 0;
    auto* file = new FileInfo{};
    // First and last line start out as the same sentinel, so a file built from no lines is already
    // complete.
    file->last_line = new_sentinel(status);
    file->first_line = file->last_line;
    file->undo_bottom = new_sentinel(status);
    file->undo_top = file->undo_bottom;
    file->eol_mode = EOL_CRLF;
    file->next_letter = 'a';
    file->backed_up = 1;
    std::strncpy(file->file_name, name, NAME_SIZE - 1);
    LineNode* prev = nullptr;
    for (const std::string& text : lines) {
        LineNode* node = new_line_node(status);
        // Lengths are 16-bit, so a test line must stay within 32767 characters. byte_count adds up
        // text only: the lines "ab" and "c" give 3, without line ends.
        node->set_length(static_cast<int16_t>(text.size()));
        file->byte_count += node->length();
        node->set_text(static_cast<char*>(far_alloc(text.size(), status)));
        if (!text.empty())
            std::memcpy(node->text(), text.data(), text.size());
        node->set_prev(prev);
        if (prev != nullptr)
            prev->set_next(node);
        else
            file->first_line = node;
        prev = node;
    }
    if (prev != nullptr) {
        prev->set_next(file->last_line);
        file->last_line->set_prev(prev);
    }
    file->line_count = static_cast<int32_t>(lines.size());
    if (es.current_file == nullptr) {
        es.file_list = file;
    } else {
        // The new file goes right behind the current one, not at the end. After a and b, a window
        // on a makes a current, and a third file lands between them.
        file->next = es.current_file->next;
        file->prev = es.current_file;
        if (file->next != nullptr)
            file->next->prev = file;
        es.current_file->next = file;
    }
    es.current_file = file;
    file->file_number = ++es.file_count;
    return file;
}

WindowInfo* make_window(FileInfo* file, int header_row, int bottom_row, int start_col,
                        int end_col) {
    EditorStatus& es = editor_status;
    auto* w = new WindowInfo{};
    w->file = file;
    w->current_line = file->first_line;
    w->line_number = 1;
    w->top_row = static_cast<int16_t>(header_row + 1);
    w->bottom_row = static_cast<int16_t>(bottom_row);
    w->start_col = static_cast<int16_t>(start_col);
    w->end_col = static_cast<int16_t>(end_col);
    w->cursor_row = w->top_row;
    w->cursor_col = w->start_col;
    // Anything narrower than the full screen width counts as vertical; columns 0 to 79 of 80 do
    // not.
    w->vertical = start_col != 0 || end_col != display_info.screen_columns - 1;
    w->visible = 1;
    w->letter = file->next_letter++;
    // Header row 0 and bottom row 23 give top_row 1, 23 text rows and, with an overlap of 1, pages
    // of 22 lines. A tiny window still pages by one line.
    int rows = bottom_row - w->top_row + 1;
    w->page_lines = static_cast<int16_t>(rows - es.page_overlap < 1 ? 1 : rows - es.page_overlap);
    ++file->window_count;
    WindowInfo** tail = &es.window_list;
    WindowInfo* prev = nullptr;
    while (*tail != nullptr) {
        prev = *tail;
        tail = &(*tail)->next;
    }
    *tail = w;
    w->prev = prev;
    ++es.window_count;
    es.current_window = w;
    es.current_file = file;
    return w;
}

WindowInfo* make_upper_window(FileInfo* file, int bottom_row) {
    // The lower window is made first so that the upper one ends up current. It therefore comes
    // earlier in window_list and takes the earlier letter.
    make_window(file, bottom_row + 1, display_info.last_row);
    return make_window(file, 0, bottom_row);
}

std::vector<std::string> file_lines(const FileInfo* file) {
    const EditorStatus& es = editor_status;
    std::vector<std::string> lines;
    for (LineNode* n = file->first_line; n != nullptr && !is_sentinel(n); n = n->next()) {
        // While a line is loaded for editing, its current text is in line_buffer and the node may
        // lag behind.
        if (es.buffer_loaded && es.buffer_node == n)
            lines.emplace_back(es.line_buffer, es.buffer_length);
        else
            lines.emplace_back(n->text() == nullptr ? "" : std::string(n->text(), n->length()));
    }
    return lines;
}

LineNode* line_at(const FileInfo* file, int32_t n) {
    LineNode* node = file->first_line;
    // A number past the end stops at the last node, and one below 1 gives the first line.
    for (int32_t i = 1; i < n && node->next() != nullptr; ++i)
        node = node->next();
    return node;
}

std::string screen_row(int row) {
    std::string text;
    for (const Cell& cell : video_memory().cells[row])
        text += static_cast<char>(cell.character);
    return text;
}
