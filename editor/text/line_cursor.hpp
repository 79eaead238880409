// A position in a file's line list that keeps its line number and the bytes of the lines
// above it in step with the node: the one walk every command uses.
#pragma once

#include "editor/state/records.hpp"

#include <cstdint>

struct LineCursor {
    LineNode* line;
    int32_t number; // 1-based
    int64_t offset; // bytes of the lines above line

    // To the next line; line must have one (it is not the end-of-file sentinel).
    void down() {
        offset += line->length();
        line = line->next();
        ++number;
    }
    // To the previous line; number must be 2 or more.
    void up() {
        line = line->prev();
        offset -= line->length();
        --number;
    }
};

inline LineCursor cursor_of(const WindowInfo* window) {
    return {window->current_line, window->line_number, window->line_offset};
}

inline LineCursor file_start(const FileInfo* file) {
    return {file->first_line, 1, 0};
}

// The end-of-file line: its offset is the file's byte total.
inline LineCursor file_end(const FileInfo* file) {
    return {file->last_line, file->line_count + 1, file->byte_count};
}

inline void set_cursor_line(WindowInfo* window, const LineCursor& cursor) {
    window->current_line = cursor.line;
    window->line_number = cursor.number;
    window->line_offset = cursor.offset;
}

// To the next line of window's cursor; the cursor line must have one.
inline void step_down(WindowInfo* window) {
    LineCursor cursor = cursor_of(window);
    cursor.down();
    set_cursor_line(window, cursor);
}

// To the previous line of window's cursor; line_number must be 2 or more.
inline void step_up(WindowInfo* window) {
    LineCursor cursor = cursor_of(window);
    cursor.up();
    set_cursor_line(window, cursor);
}

// Adds delta to the line_offset of every other window on window's file whose line number is
// greater than window's: the stored text above them grew or shrank by delta.
void shift_offsets_below(const WindowInfo* window, int64_t delta);

// Line n (1 to line_count + 1) of window's file, walked to from whichever of the window's
// cursor line, line 1 and the end-of-file line is nearest (the byte total gives the end's
// offset).
LineCursor walk_to_line(const WindowInfo* window, int32_t n);
