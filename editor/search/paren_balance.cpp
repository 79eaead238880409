// ParenBalance: the cursor to the bracket that balances the one under it.
#include "editor/search/paren_balance.hpp"

#include "editor/edit/found_position.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/search/find.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_cursor.hpp"

namespace {
// Both scans take the pair in this order; the direction decides which of the two adds to the
// depth.
struct Pair {
    char open;
    char close;
};

// Only the pair of the bracket under the cursor counts; quotes and comments do not matter.
// Brackets are ASCII, and no byte of a UTF-8 sequence is: the bytes are stepped over.
bool scan_forward_for(LineCursor& at, int& col, Pair pair) {
    // Counts the inner pairs still open. In "(a(b)c)" from byte 0, the bracket at 2 makes it 1,
    // the one at 4 brings it back to 0, and the one at 6 is the match.
    int32_t depth = 0;
    // The first line is read from just after the bracket; the loop's step sets i to 0 for each
    // line after it.
    for (int i = col + 1;; i = 0) {
        const char* text = at.line->text();
        for (; i < at.line->length(); ++i) {
            if (text[i] == pair.open) {
                ++depth;
            } else if (text[i] == pair.close) {
                if (depth == 0) {
                    col = i;
                    return true;
                }
                --depth;
            }
        }
        if (at.line->next() == nullptr || is_sentinel(at.line->next()))
            return false;
        at.down();
    }
}

bool scan_backward_for(LineCursor& at, int& col, Pair pair) {
    int32_t depth = 0;
    // A bracket at byte 0 makes this -1, which skips the inner loop and goes straight to the line
    // above. An empty line does the same further down.
    for (int i = col - 1;;) {
        const char* text = at.line->text();
        for (; i >= 0; --i) {
            if (text[i] == pair.close) {
                ++depth;
            } else if (text[i] == pair.open) {
                if (depth == 0) {
                    col = i;
                    return true;
                }
                --depth;
            }
        }
        if (at.line->prev() == nullptr || at.number <= 1)
            return false;
        at.up();
        i = at.line->length() - 1;
    }
}
} // namespace

int16_t ParenBalance(WindowInfo* window) {
    LineNode* current = window->current_line;
    if (is_sentinel(current))
        return -1;
    int col = cursor_text_position(window);
    // A cursor beyond the end of the line has no byte under it to read.
    if (col >= current->length())
        return -1;
    // The scans move this copy and col, so when no balance is found the window has not been
    // touched.
    LineCursor at = cursor_of(window);
    bool found;
    switch (current->text()[col]) {
    case '(':
        found = scan_forward_for(at, col, {'(', ')'});
        break;
    case '[':
        found = scan_forward_for(at, col, {'[', ']'});
        break;
    case '{':
        found = scan_forward_for(at, col, {'{', '}'});
        break;
    case ')':
        found = scan_backward_for(at, col, {'(', ')'});
        break;
    case ']':
        found = scan_backward_for(at, col, {'[', ']'});
        break;
    case '}':
        found = scan_backward_for(at, col, {'{', '}'});
        break;
    default:
        return -1;
    }
    if (!found)
        return -1;
    const int old_first_col = window->first_col;
    show_line(window);
    // The find searches set the offset themselves; here it has to be set by hand, to go with the
    // line and number passed on the next line.
    window->line_offset = at.offset;
    move_to_found_line(window, at.line, at.number, col);
    show_found_position(window, old_first_col);
    return 0;
}
