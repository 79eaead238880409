// The window invariants: the visible windows tile the text area, and every window's cursor
// stands on its line inside its area.
#include "editor/screen/window_invariants.hpp"

#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <vector>

namespace {
// Checks the window list, the file list and the screen layout against one another and reports the
// first mismatch as text in the caller's string. check_window_invariants runs the list checks
// first, because the later checks follow each window's file pointer without testing it. Area and
// cursor are then checked window by window, and the tiling comes last, since it uses the checked
// rows and columns to index its grid. Every check leaves through fail at its first problem, and
// none of them changes the editor's state.
std::string name_of(const WindowInfo* w) {
    std::string name = std::to_string(w->file->file_number);
    name += static_cast<char>(w->letter);
    return "window " + name;
}

// Always returns false, so a check can set the text and leave in one return statement.
bool fail(std::string& problem, const std::string& text) {
    problem = text;
    return false;
}

// Compares addresses only and never reads through file, so a pointer to a closed file can be
// tested too.
bool in_file_list(const FileInfo* file) {
    for (const FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        if (f == file)
            return true;
    return false;
}

bool check_lists(std::string& problem) {
    const EditorStatus& es = editor_status;
    int count = 0;
    // With no current window there is nothing to find, so the flag starts out true.
    bool current_seen = es.current_window == nullptr;
    const WindowInfo* prev = nullptr;
    for (const WindowInfo* w = es.window_list; w != nullptr; w = w->next, ++count) {
        // The first window must have a null prev. A next link that loops back also ends here,
        // because the window it reaches has already matched a different prev.
        if (w->prev != prev)
            return fail(problem, "window list: broken prev link");
        if (w->file == nullptr || !in_file_list(w->file))
            return fail(problem, "window list: a window on a file that is not open");
        current_seen = current_seen || w == es.current_window;
        prev = w;
    }
    if (count != es.window_count)
        return fail(problem, "window_count " + std::to_string(es.window_count) + ", list holds " +
                                 std::to_string(count));
    if (!current_seen)
        return fail(problem, "current_window is not in the window list");
    if (es.current_window != nullptr && !es.current_window->visible)
        return fail(problem, "current_window is hidden");
    if (es.current_window != nullptr && es.current_file != es.current_window->file)
        return fail(problem, "current_file is not the current window's file");

    int files = 0;
    // One slot more than there are files, so that file_number is the index itself; slot 0 stays
    // unused.
    std::vector<bool> numbers(es.file_count + 1, false);
    const FileInfo* fprev = nullptr;
    for (const FileInfo* f = es.file_list; f != nullptr; f = f->next, ++files) {
        if (f->prev != fprev)
            return fail(problem, "file list: broken prev link");
        fprev = f;
        // The range tests must stand before the lookup, which would otherwise read outside the
        // vector. With three files, numbers 3, 1, 2 pass, while 1, 2, 2 fail at the third file.
        if (f->file_number < 1 || f->file_number > es.file_count || numbers[f->file_number])
            return fail(problem, "file numbers are not 1 to file_count");
        numbers[f->file_number] = true;
        int windows = 0;
        for (const WindowInfo* w = es.window_list; w != nullptr; w = w->next) {
            if (w->file != f)
                continue;
            ++windows;
            // open_window hands out next_letter and then raises it, so a letter in use is below
            // it.
            if (w->letter >= f->next_letter)
                return fail(problem, name_of(w) + ": letter not below the file's next_letter");
            // Looking only at later windows compares each pair once and never a window with
            // itself.
            for (const WindowInfo* v = w->next; v != nullptr; v = v->next)
                if (v->file == f && v->letter == w->letter)
                    return fail(problem, name_of(w) + ": letter used twice");
        }
        // Hidden windows count as well: new_window raises the count whether or not the window is
        // shown.
        if (windows != f->window_count)
            return fail(problem, "file " + std::to_string(f->file_number) + ": window_count " +
                                     std::to_string(f->window_count) + ", windows " +
                                     std::to_string(windows));
    }
    if (files != es.file_count)
        return fail(problem, "file_count " + std::to_string(es.file_count) + ", list holds " +
                                 std::to_string(files));
    return true;
}

bool check_area(const WindowInfo* w, std::string& problem) {
    const std::string name = name_of(w);
    // top_row is the row below the header, so its least value is 1, with the header on row 0.
    if (w->top_row < 1 || w->bottom_row > display_info.last_row || w->top_row > w->bottom_row)
        return fail(problem, name + ": rows " + std::to_string(w->top_row) + " to " +
                                 std::to_string(w->bottom_row) + " outside the text area");
    if (w->start_col < 0 || w->end_col > last_column() || w->start_col > w->end_col)
        return fail(problem, name + ": columns outside the screen");
    // With last_column() at 79, a window on columns 0 to 39 must be vertical and one on 0 to 79
    // must not.
    if (w->vertical != (w->start_col != 0 || w->end_col != last_column()))
        return fail(problem, name + ": vertical does not match its columns");
    // The ruler takes top_row itself: rows 1 to 2 leave one row for text, rows 1 to 1 leave none.
    if (w->ruler != 0 && (w->ruler != 1 || w->bottom_row - w->top_row < 1))
        return fail(problem, name + ": a ruler without a text row below it");
    return true;
}

bool check_cursor(const WindowInfo* w, std::string& problem) {
    const std::string name = name_of(w);
    // With start_col 40, first_col 10 and line_col 25, cursor_col must be 55.
    if (w->cursor_col != w->start_col + w->line_col - w->first_col)
        return fail(problem, name + ": cursor_col is not start_col + line_col - first_col");
    if (w->cursor_col < w->start_col || w->cursor_col > w->end_col)
        return fail(problem, name + ": cursor_col outside the window");
    if (w->line_col < 0 || w->line_col >= display_info.max_line_length || w->first_col < 0)
        return fail(problem, name + ": line_col or first_col out of range");
    int first = first_text_row(w);
    if (w->cursor_row < first || w->cursor_row > w->bottom_row)
        return fail(problem, name + ": cursor_row " + std::to_string(w->cursor_row) +
                                 " outside its text rows");
    // A cursor three rows below the first text row needs three lines above its own, so line_number
    // must be at least 4.
    if (w->cursor_row - first > w->line_number - 1)
        return fail(problem, name + ": rows above line 1 would show");

    const FileInfo* file = w->file;
    int32_t number = 1;
    int64_t offset = 0;
    const LineNode* node = file->first_line;
    // Counts the lines and adds up the lengths above current_line, whose own length is left out.
    // Lines of length 5 and 7 above it give number 3 and offset 12.
    for (; node != nullptr && node != w->current_line; node = node->next(), ++number)
        if (!is_sentinel(node))
            offset += node->length();
    if (node == nullptr)
        return fail(problem, name + ": current_line is not a line of its file");
    if (number != w->line_number)
        return fail(problem, name + ": line_number " + std::to_string(w->line_number) +
                                 ", its line is line " + std::to_string(number));
    if (number > file->line_count + 1)
        return fail(problem, name + ": beyond the end-of-file line");
    if (offset != w->line_offset)
        return fail(problem, name + ": line_offset " + std::to_string(w->line_offset) +
                                 ", the lines above hold " + std::to_string(offset));
    return true;
}

// Every cell of the text area belongs to exactly one visible window: its header, text rows or
// the divider right of it.
bool check_tiling(std::string& problem) {
    const int rows = display_info.last_row + 1;
    const int cols = display_info.screen_columns;
    // One entry for each screen cell, row after row, holding the window that claimed it.
    std::vector<const WindowInfo*> owner(static_cast<size_t>(rows * cols), nullptr);
    for (const WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        // A hidden window keeps its area, which open_window gives to the new window as well, so it
        // must claim no cells.
        if (!w->visible)
            continue;
        // A window ending at column 39 of 80 also owns column 40 for the divider, so its right
        // neighbour starts at 41.
        int right = w->end_col < last_column() ? w->end_col + 1 : w->end_col;
        for (int row = w->top_row - 1; row <= w->bottom_row; ++row) {
            for (int col = w->start_col; col <= right; ++col) {
                // A reference, so that the assignment below marks the grid itself.
                const WindowInfo*& cell = owner[static_cast<size_t>(row * cols + col)];
                if (cell != nullptr)
                    return fail(problem, name_of(w) + " overlaps " + name_of(cell) + " at row " +
                                             std::to_string(row) + ", column " +
                                             std::to_string(col));
                cell = w;
            }
        }
    }
    // Overlaps have been ruled out by now; a cell still null is a gap.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (owner[static_cast<size_t>(row * cols + col)] == nullptr)
                return fail(problem, "no window covers row " + std::to_string(row) + ", column " +
                                         std::to_string(col));
    return true;
}
} // namespace

bool check_window_invariants(std::string& problem) {
    const EditorStatus& es = editor_status;
    problem.clear();
    if (!check_lists(problem))
        return false;
    // Hidden windows are checked here too; only the tiling passes over them.
    for (const WindowInfo* w = es.window_list; w != nullptr; w = w->next)
        if (!check_area(w, problem) || !check_cursor(w, problem))
            return false;
    // With no windows at all, every cell would be reported as uncovered.
    if (es.window_list != nullptr && !check_tiling(problem))
        return false;
    if (es.buffer_loaded == 1 &&
        (es.current_window == nullptr || es.buffer_node != es.current_window->current_line))
        return fail(problem, "the line buffer holds a line that is not the cursor line");
    return true;
}
