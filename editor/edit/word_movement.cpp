// Word movement: the cursor to the first character of the next or the previous word.
#include "editor/edit/word_movement.hpp"

#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"

namespace {
// A place in the file while words are looked for: the line with its number and offset, and a
// position in it.
struct Scan {
    LineCursor at;
    int p;

    const LineNode* line() const { return at.line; }
    bool has_text() const { return line()->text() != nullptr && line()->length() > 0; }
    int length() const { return line()->length() < 0 ? 0 : line()->length(); }
    bool is_word(int i) const {
        return is_word_separator(static_cast<uint8_t>(line()->text()[i])) == 0;
    }
    // False at the end-of-file line.
    bool to_next_line() {
        at.down();
        p = 0;
        return !is_sentinel(at.line);
    }
    // False before line 1.
    bool to_previous_line() {
        if (at.line->prev() == nullptr)
            return false;
        at.up();
        p = length() - 1;
        return true;
    }
};

// The text position under the cursor: its display column converted under tab inflation.
int cursor_index(const WindowInfo* window) {
    const LineNode* line = window->current_line;
    return index_of_column(line->text(), line->length(), window->line_col);
}

Scan start_scan(const WindowInfo* window) {
    Scan scan{cursor_of(window), cursor_index(window)};
    if (scan.p >= scan.length())
        scan.p = scan.length() - 1;
    return scan;
}

// Moves the cursor to the scan's place; a move to another line that needs no full repaint
// repaints just the two cursor lines.
void move_to_word(WindowInfo* window, const Scan& scan) {
    WindowInfo before;
    copy_window(&before, window);
    window->line_offset = scan.at.offset;
    // A word begins after an ASCII separator, but a mark may join that separator.
    const LineNode* line = scan.at.line;
    const int p = line->text() == nullptr
                      ? scan.p
                      : char_start(line->text(), line->length(), scan.p, utf8_text(window->file));
    move_to_found_line(window, scan.at.line, scan.at.number, p);
    if (scan.at.number != before.line_number && window->file->display_state == REPAINT_NONE) {
        show_line(&before);
        show_cursor_line(window);
    }
    rebuild_ruler(window);
}

// The first character of the next word, or false when none follows before the end of file.
bool find_next_word(Scan& scan) {
    if (scan.has_text()) {
        while (scan.p < scan.length() && scan.is_word(scan.p))
            ++scan.p;
    } else {
        scan.p = scan.length();
    }
    if (scan.p >= scan.length() && !scan.to_next_line())
        return false;
    for (;;) {
        if (scan.has_text()) {
            if (scan.is_word(scan.p))
                return true;
            while (scan.p < scan.length() && !scan.is_word(scan.p))
                ++scan.p;
            if (scan.p < scan.length())
                return true;
        }
        if (!scan.to_next_line())
            return false;
    }
}

// The last character of the previous word, or false when none precedes the start.
bool find_previous_word(Scan& scan) {
    if (scan.has_text())
        while (scan.p >= 0 && scan.is_word(scan.p))
            --scan.p;
    if (scan.p < 0 && !scan.to_previous_line())
        return false;
    for (;;) {
        if (scan.has_text()) {
            if (scan.p >= 0 && scan.is_word(scan.p))
                return true;
            while (scan.p >= 0 && !scan.is_word(scan.p))
                --scan.p;
            if (scan.p >= 0)
                return true;
        }
        if (!scan.to_previous_line())
            return false;
    }
}

} // namespace

int16_t WordRight(WindowInfo* window) {
    if (is_sentinel(window->current_line))
        return -1;
    Scan scan = start_scan(window);
    if (!find_next_word(scan))
        return -1;
    move_to_word(window, scan);
    return 0;
}

int16_t WordLeft(WindowInfo* window) {
    if (is_sentinel(window->current_line))
        return -1;
    Scan scan = start_scan(window);
    const bool inside_word =
        scan.has_text() && scan.p > 0 && scan.is_word(scan.p) && scan.is_word(scan.p - 1);
    if (!inside_word && !find_previous_word(scan))
        return -1;
    while (scan.p >= 0 && scan.is_word(scan.p))
        --scan.p;
    ++scan.p;
    move_to_word(window, scan);
    return 0;
}
