// Running editing commands on in-memory files for unit tests.
#include "tests/support/editing_fixture.hpp"
#include "editor/text/window_position.hpp"

#include "editor/shell/command_table.hpp"
#include "editor/state/display_info.hpp"
#include "tests/support/text_fixture.hpp"

// Drives editor commands from tests through the global editor_status, which is filled in before
// the command table's handler runs. Windows are placed by setting their line, offset, row and
// column fields together, and window_on_line later checks that a command kept the line fields
// consistent. The window last run or set up stays current.
int16_t run_command(WindowInfo* window, int16_t command, int16_t key) {
    EditorStatus& es = editor_status;
    es.current_window = window;
    es.current_file = window->file;
    es.command = command;
    es.key = key;
    return run_command(command, window);
}

void type_text(WindowInfo* window, const std::string& text) {
    // The cast keeps bytes above 127 from turning into negative keys where char is signed.
    for (char c : text)
        run_command(window, TYPE_CHARACTER, static_cast<uint8_t>(c));
}

void place_cursor(WindowInfo* window, int32_t line, int col) {
    const FileInfo* file = window->file;
    window->current_line = line_at(file, line);
    window->line_number = line;
    window->line_offset = 0;
    for (LineNode* n = file->first_line; n != window->current_line; n = n->next())
        window->line_offset += n->length();
    int row = first_text_row(window) + line - 1;
    window->cursor_row = static_cast<int16_t>(row > window->bottom_row ? window->bottom_row : row);
    window->first_col = 0;
    set_column(window, col, window->start_col + col);
}

std::vector<WindowInfo*> windows_on_lines(FileInfo* file, const std::vector<int32_t>& lines) {
    std::vector<WindowInfo*> windows;
    const int count = static_cast<int>(lines.size());
    const int rows = display_info.last_row + 1;
    for (int i = 0; i < count; ++i) {
        // Each window starts on the row after the previous one's end, even when the division
        // leaves a remainder: 25 rows for two windows give 0 to 11 and 12 to 24.
        WindowInfo* w = make_window(file, rows * i / count, rows * (i + 1) / count - 1);
        place_cursor(w, lines[i], 0);
        windows.push_back(w);
    }
    // Needs at least one requested line, since front() of an empty vector is undefined.
    editor_status.current_window = windows.front();
    return windows;
}

testing::AssertionResult window_on_line(const WindowInfo* window, int32_t n) {
    const FileInfo* file = window->file;
    if (window->line_number != n)
        return testing::AssertionFailure() << "line_number " << window->line_number;
    // Checked before the walk below, which uses current_line as its end.
    if (window->current_line != line_at(file, n))
        return testing::AssertionFailure() << "current_line is not the node of line " << n;
    int64_t offset = 0;
    for (LineNode* node = file->first_line; node != window->current_line; node = node->next())
        offset += node->length();
    if (window->line_offset != offset)
        return testing::AssertionFailure()
               << "line_offset " << window->line_offset << ", the lines above hold " << offset;
    return testing::AssertionSuccess();
}
