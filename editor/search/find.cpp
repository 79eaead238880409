// The find commands and the wrapped searches they and ReplaceString run on.
#include "editor/search/find.hpp"

#include "common/function_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/search/search_words.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/pattern_scan.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Gives a line length -1 for the time of a wrapped pass, so that the scan stops on it.
class StopLine {
public:
    // A null line or a sentinel is left alone: m_line stays null, and neither the constructor nor
    // the destructor writes a length.
    explicit StopLine(LineNode* line)
        : m_line(line != nullptr && !is_sentinel(line) ? line : nullptr),
          m_length(m_line != nullptr ? m_line->length() : 0) {
        if (m_line != nullptr)
            m_line->set_length(-1);
    }
    // The real length comes back only here, so the object has to go out of scope before the line
    // is read or edited again. The searches keep it in a block that holds just the wrapped pass.
    ~StopLine() {
        if (m_line != nullptr)
            m_line->set_length(m_length);
    }
    StopLine(const StopLine&) = delete;
    StopLine& operator=(const StopLine&) = delete;

private:
    LineNode* m_line;
    int16_t m_length;
};

// A successful search changes line_offset in the window and nothing else there; a miss leaves it
// as it was. A caller that may still turn the match down has to save the offset first.
LineNode* found(WindowInfo* window, const LineCursor& at, int32_t& line_number) {
    window->line_offset = at.offset;
    line_number = at.number;
    return at.line;
}

// The last line of the file with its number and offset, walked up from the window's cursor.
LineCursor last_line(const WindowInfo* window) {
    LineCursor c = cursor_of(window);
    while (!is_sentinel(c.line))
        c.down();
    if (c.number > 1)
        c.up();
    return c;
}

// find_string takes any command outside these three as a backward search.
bool forward(int16_t command) {
    return command == FIND_FORWARD || command == REPEAT_FIND_FORWARD1 ||
           command == REPEAT_FIND_FORWARD2;
}

bool asks_pattern(int16_t command) {
    return command == FIND_FORWARD || command == FIND_BACKWARD;
}

// "String to find: ": false when cancelled or left empty.
bool ask_find_pattern(WindowInfo* window) {
    SearchPattern& pattern = editor_status.find_pattern;
    char answer[PATTERN_SIZE] = "";
    // An earlier pattern is offered as the answer to edit.
    if (pattern.undefined == 0)
        std::memcpy(answer, pattern.text, PATTERN_SIZE);
    if (read_line("String to find: ", window->bottom_row, answer, sizeof answer,
                  color(ColorEntry::MessageLine)) != 0 ||
        answer[0] == '\0')
        return false;
    // Nothing is stored before this point, so a cancelled or empty answer leaves the earlier
    // pattern in force. The tables are rebuilt after the text has changed, not before.
    std::memcpy(pattern.text, answer, PATTERN_SIZE);
    pattern.undefined = 0;
    build_search_tables();
    return true;
}

void warn_not_found(WindowInfo* window) {
    char message[PATTERN_SIZE + 32];
    concat3(message, sizeof message, "string \"", editor_status.find_pattern.text, "\" not found ");
    warning(window, message);
}
} // namespace

LineNode* find_next_wrapped(WindowInfo* window, int32_t& line_number, int& column) {
    EditorStatus& es = editor_status;
    // Search-and-seize scans for its own text.
    const bool seizing =
        es.command == DEFINE_SEARCH_AND_SEIZE || es.command == REPEAT_SEARCH_AND_SEIZE;
    const SearchPattern& pattern =
        pattern_in_file(seizing ? es.seize_pattern : es.find_pattern, utf8_text(window->file));
    LineNode* current = window->current_line;
    const int cursor = window->line_col;
    LineCursor at = cursor_of(window);
    // The search starts one byte right of the cursor, held to the line's length when the cursor is
    // beyond its end. A cursor of -1 is allowed and starts at byte 0; ReplaceRun uses it after
    // deleting a match at the start of a line.
    int col = std::max(0, std::min<int>(cursor + 1, current->length()));
    if (scan_forward(pattern, at, col) != nullptr) {
        column = col;
        return found(window, at, line_number);
    }
    if (window->file->line_count == 0)
        return nullptr;
    LineNode* hit;
    {
        // Marking the line after the cursor line lets the wrapped pass take in the whole cursor
        // line and then end. On the sentinel there is no line to mark.
        StopLine stop(is_sentinel(current) ? nullptr : current->next());
        // Set before the pass, so it tells of the wrap whether or not anything is found. Callers
        // read it to ask about going on, and ReplaceRun clears it between searches.
        es.search_message_shown = 1;
        at = file_start(window->file);
        col = 0;
        hit = scan_forward(pattern, at, col);
    }
    // With the cursor at byte 10, a wrapped hit at byte 4 of the same line counts, but one at 10
    // does not: a lone match under the cursor is reported as not found.
    if (hit == nullptr || (at.number == window->line_number && col >= cursor))
        return nullptr;
    column = col;
    return found(window, at, line_number);
}

LineNode* find_previous_wrapped(WindowInfo* window, int32_t& line_number, int& column) {
    EditorStatus& es = editor_status;
    const SearchPattern& pattern = pattern_in_file(es.find_pattern, utf8_text(window->file));
    const int L = pattern.length;
    LineCursor at = cursor_of(window);
    const int cursor = window->line_col;
    // The last byte of the first candidate: one starting just left of the cursor (the scan
    // keeps it within the line).
    int col;
    if (is_sentinel(at.line)) {
        if (at.number <= 1)
            return nullptr;
        at.up();
        col = at.line->length() + L - 2;
    } else {
        // For a pattern of 3 bytes and the cursor at 10, this gives 11: the candidate covers bytes
        // 9 to 11.
        col = cursor + L - 2;
    }
    if (scan_backward(pattern, at, col) != nullptr) {
        column = col;
        return found(window, at, line_number);
    }
    // From below the last line the first pass has already covered the whole file, so there is
    // nothing to wrap to.
    if (window->line_number > window->file->line_count)
        return nullptr;
    LineNode* hit;
    {
        StopLine stop(window->current_line->prev());
        es.search_message_shown = 1;
        at = last_line(window);
        col = at.line->length() + L - 2;
        hit = scan_backward(pattern, at, col);
    }
    // The reverse of the forward test: on the cursor line only a hit to the right of the cursor is
    // new.
    if (hit == nullptr || (at.number == window->line_number && col <= cursor))
        return nullptr;
    column = col;
    return found(window, at, line_number);
}

bool continue_after_wrap(WindowInfo* window) {
    return ask_on_row(window, "Search has wrapped.  (C)ontinue or (Q)uit? (c/q): ", 'c', 'q') == 1;
}

void show_found_position(WindowInfo* window, int old_first_col) {
    if ((window->file->display_state & REPAINT_CURRENT) == 0)
        show_cursor_line(window);
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
}

int16_t find_string(WindowInfo* window) {
    EditorStatus& es = editor_status;
    const int16_t command = es.command;
    if (asks_pattern(command) && !ask_find_pattern(window))
        return -1;
    if (es.find_pattern.undefined != 0) {
        warning(window, "find pattern not defined");
        return -1;
    }
    const int16_t saved_col = window->line_col;
    // The searches read line_col as a text position, so it is lent to them and put back as soon as
    // they return.
    window->line_col = static_cast<int16_t>(cursor_text_position(window));
    show_cursor_line(window);
    show_search_status(SEARCHING, color(ColorEntry::Wrapped));

    const int64_t saved_offset = window->line_offset;
    int32_t line_number = 0;
    int column = 0;
    LineNode* line = forward(command) ? find_next_wrapped(window, line_number, column)
                                      : find_previous_wrapped(window, line_number, column);
    window->line_col = saved_col;
    // Outside a macro a wrapped match is taken without asking. On a refusal the offset must be put
    // back, because the search has already set it to the found line's.
    if (line != nullptr && es.search_message_shown && es.macro_playing &&
        !continue_after_wrap(window)) {
        window->line_offset = saved_offset;
        blank_search_status();
        return -1;
    }
    show_search_status_word();
    if (line == nullptr) {
        warn_not_found(window);
        return -1;
    }
    // Taken before the cursor moves, so that a sideways shift of the view can be noticed
    // afterwards.
    const int old_first_col = window->first_col;
    show_line(window);
    move_to_found_line(window, line, line_number, column);
    show_found_position(window, old_first_col);
    return 0;
}
