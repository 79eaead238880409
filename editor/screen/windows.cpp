// Window management: creating windows and opening a window for a new file.
#include "editor/screen/windows.hpp"

#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/record_links.hpp"

#include <new>

// Creates windows, makes a new one current and takes windows out of the list. new_window sets up
// the area, ruler, cursor row and counts, but leaves visible, letter and the change of current
// window to open_window. That function shows es.current_file in the current window's place and
// hides the old window. If no window can be made, a file left without windows is closed again.
WindowInfo* new_window(int header_row, int bottom_row, int start_col, int end_col, FileInfo* file) {
    EditorStatus& es = editor_status;
    auto* window = new (std::nothrow) WindowInfo{};
    if (window == nullptr) {
        warning(display_info.last_row, "out of memory");
        return nullptr;
    }
    window->file = file;
    window->current_line = file->first_line;
    window->line_number = 1;
    // The area must be set before the ruler is built, as build_ruler reads its rows and columns.
    set_area(window, header_row + 1, bottom_row, start_col, end_col);
    window->cursor_col = window->start_col;
    window->ruler = mode_settings.Ruler != 0 ? 1 : 0;
    fit_ruler(window);
    build_ruler(window);
    window->cursor_row = static_cast<int16_t>(first_text_row(window));
    set_page_lines(window);
    // Linked behind the current window, which open_window replaces only after this call.
    link_record_after(es.window_list, es.current_window, window);
    ++file->window_count;
    ++es.window_count;
    file->display_state = REPAINT_CURRENT;
    return window;
}

int16_t open_window() {
    EditorStatus& es = editor_status;
    WindowInfo* current = es.current_window;
    FileInfo* file = es.current_file;
    // new_window adds 1 to the header row, so top_row - 1 gives the new window the same top_row.
    WindowInfo* window = current != nullptr
                             ? new_window(current->top_row - 1, current->bottom_row,
                                          current->start_col, current->end_col, file)
                             : new_window(0, display_info.last_row, 0, last_column(), file);
    if (window == nullptr) {
        // A file that other windows still show stays open.
        if (file->window_count == 0)
            close_windowless_file(file);
        // Goes back to the file of the window still on screen; without one, the editor is told to
        // stop.
        if (current != nullptr && current->visible)
            es.current_file = current->file;
        else
            es.stop = 1;
        return -1;
    }
    window->current_line = file->first_line;
    window->line_number = 1;
    window->line_col = 0;
    window->first_col = 0;
    window->cursor_col = window->start_col;
    window->visible = 1;
    window->letter = file->next_letter++;
    if (current != nullptr)
        current->visible = 0;
    es.current_window = window;
    return 0;
}

void close_windowless_file(FileInfo* file) {
    close_file(file);
    if (editor_status.file_count != 0) {
        show_file_count(editor_status.file_count);
        show_free_memory();
    }
}

void unlink_window(WindowInfo* window) {
    unlink_record(editor_status.window_list, window);
    // Clears the links to the old neighbours; the window counts stay as they are.
    window->next = nullptr;
    window->prev = nullptr;
}
