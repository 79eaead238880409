// ReplaceString: replacing occurrences of a string, asked one by one or all at once.
#include "editor/search/replace.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/search/find.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/search/search_words.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/line_buffer.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/window_position.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr char REPLACE_QUESTION[] = "(R)eplace  (S)kip  (E)xit  (r/s/e)";

// STOPPED ends the run, whether from an answer or a failed replacement; after the other two the
// search goes on.
enum Step { REPLACED, SKIPPED, STOPPED };

// Besides Escape, whatever key is assigned to the abort command cancels.
bool is_cancel(int16_t key) {
    return key == KEY_ESC || translate_key(key) == ABORT_COMMAND;
}

// The options question: PROMPT, NO_PROMPT, or -1 cancelled.
int16_t ask_replace_mode(WindowInfo* window) {
    const int row = message_row(window);
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    show_text("Options:  (P)rompt before replace   (N)o prompt (p/n): ", row);
    int16_t mode = 0;
    // Zero stands for no answer yet, so PROMPT and NO_PROMPT must both be nonzero. Other keys are
    // ignored, and Enter counts as P.
    while (mode == 0) {
        int16_t key = read_key(KEY_PLAIN);
        if (is_cancel(key))
            mode = -1;
        else if (key == 'p' || key == 'P' || key == KEY_ENTER)
            mode = PROMPT;
        else if (key == 'n' || key == 'N')
            mode = NO_PROMPT;
    }
    restore_row(0, row, saved);
    return mode;
}

// The question on the row above the cursor: R replaces, S skips, anything that cancels stops.
Step ask_replace(WindowInfo* window) {
    // With the cursor on the top row there is no row above, and the question covers the cursor's
    // own row until it is answered.
    const int row = std::max(0, window->cursor_row - 1);
    // The question has 34 characters, so it starts at column 39 - 17 = 22.
    const int col = 39 - static_cast<int>(sizeof REPLACE_QUESTION - 1) / 2;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    put_string(REPLACE_QUESTION, row, col, color(ColorEntry::MessageLine));
    set_cursor(window->cursor_col, window->cursor_row);
    // Exit and the cancelling keys leave the loop with this value; an unknown key just waits for
    // the next one.
    Step step = STOPPED;
    for (;;) {
        int16_t key = read_key(KEY_PLAIN);
        if (key == 'r' || key == 'R') {
            step = REPLACED;
            break;
        }
        if (key == 's' || key == 'S') {
            step = SKIPPED;
            break;
        }
        if (key == 'e' || key == 'E' || is_cancel(key))
            break;
    }
    restore_row(0, row, saved);
    return step;
}

void show_working_window(WindowInfo* work) {
    show_position(work);
    show_ruler_pointer(work);
    set_cursor(work->cursor_col, work->cursor_row);
    // A pending repaint is carried out on the whole window and then marked done; otherwise drawing
    // the cursor line is enough.
    if (work->file->display_state != REPAINT_NONE) {
        paint_window(work);
        work->file->display_state = REPAINT_NONE;
    } else {
        show_cursor_line(work);
    }
}

// Takes a working copy of a window through the file. run() alternates search(), which finds the
// next match without moving the window, and handle(), which moves there, asks if need be and calls
// replace(). The first match is the anchor: once the search has wrapped, coming back to it ends
// the run.
class ReplaceRun {
public:
    // with: the replacement in the bytes of the working window's file.
    ReplaceRun(WindowInfo* work, bool forward, const char* with, int with_length)
        : m_work(work), m_forward(forward), m_with(with), m_with_length(with_length),
          m_pattern(&pattern_in_file(editor_status.find_pattern, utf8_text(work->file))) {}

    int16_t run();
    // Needed besides the result of run(), which is -1 when the search runs out even if
    // replacements were made before.
    bool replaced_any() const { return m_replaced_any; }

private:
    LineNode* search(int32_t& line_number, int& column);
    Step handle(LineNode* line, int32_t line_number, int column);
    bool replace(LineNode* line, int column);
    bool past_anchor(int32_t line_number, int column) const;

    WindowInfo* m_work;
    bool m_forward;
    // Not copied: the caller's buffer must outlive the run.
    const char* m_with;
    int m_with_length;
    const SearchPattern* m_pattern; // as the file holds it, which the searches find
    int m_find_length = 0;          // of the last occurrence replaced
    // Can be -1, after a match at the start of a line was replaced by nothing; the forward search
    // then starts at byte 0.
    int m_search_col = 0;           // text position the next search starts from
    // The found line's offset, held back until handle() moves the working window there.
    int64_t m_found_offset = 0;
    int32_t m_anchor_line = 0;
    // Moves along when a replacement further left on the anchor line changes the length.
    int m_anchor_col = 0;
    bool m_replaced_any = false;
};

// The next occurrence from m_search_col; the working window itself does not move.
LineNode* ReplaceRun::search(int32_t& line_number, int& column) {
    const int16_t shown_col = m_work->line_col;
    const int64_t offset = m_work->line_offset;
    // The searches start from line_col and write line_offset, so both are borrowed for the call
    // and put back whatever the outcome.
    m_work->line_col = static_cast<int16_t>(m_search_col);
    LineNode* line = m_forward ? find_next_wrapped(m_work, line_number, column)
                               : find_previous_wrapped(m_work, line_number, column);
    m_found_offset = m_work->line_offset;
    m_work->line_offset = offset;
    m_work->line_col = shown_col;
    return line;
}

bool ReplaceRun::past_anchor(int32_t line_number, int column) const {
    if (line_number == m_anchor_line)
        return column == m_anchor_col;
    return m_forward ? line_number > m_anchor_line : line_number < m_anchor_line;
}

// The occurrence at column of line replaced in the line buffer, which is stored back. The
// stored text is edited in place, so tabs elsewhere on the line stay as they are.
bool ReplaceRun::replace(LineNode* line, int column) {
    EditorStatus& es = editor_status;
    // Measured at this very match in the stored text, before the line goes into the buffer. run()
    // needs the length again to shift the anchor.
    m_find_length = match_length(*m_pattern, line->text(), line->length(), column);
    load_line(line);
    const int delta = m_with_length - m_find_length;
    const int length = es.buffer_length + delta;
    const int max = display_info.max_line_length;
    // The second test keeps the match inside the buffer; without it the byte count of the move
    // below could be negative.
    bool fits = length <= max && column + m_find_length <= es.buffer_length;
    if (fits) {
        char* p = es.line_buffer + column;
        // The tail moves before the new text is copied in, or a longer replacement would overwrite
        // it. In a 20-byte line, replacing 3 bytes at 5 by 5 bytes moves the 12 bytes at 8 to 10.
        std::memmove(p + m_with_length, p + m_find_length,
                     es.buffer_length - column - m_find_length);
        std::memcpy(p, m_with, m_with_length);
        // With InflateTabs on, the line must also fit when measured in display columns, which can
        // be more than its bytes.
        fits = mode_settings.InflateTabs == 0 || display_width(es.line_buffer, length) <= max;
    }
    if (!fits) {
        // The buffer may already hold the edited text. Marking it as not loaded drops that text,
        // and the stored line stays as it was.
        es.buffer_loaded = 0;
        warning(m_work, "Error: line would be too long.");
        return false;
    }
    es.buffer_length = static_cast<int16_t>(length);
    m_work->file->modified = 1;
    if (store_edited_line(line, m_work, 0) != 0)
        return false;
    line->set_dirty(1);
    m_replaced_any = true;
    return true;
}

Step ReplaceRun::handle(LineNode* line, int32_t line_number, int column) {
    EditorStatus& es = editor_status;
    const bool prompt = es.replace_mode == PROMPT;
    // The flag is cleared here so that the next search raises it only for a wrap of its own. run()
    // therefore has to look at it before calling this method.
    if (es.search_message_shown) {
        bool go_on = continue_after_wrap(m_work);
        es.search_message_shown = 0;
        blank_search_status();
        if (!go_on)
            return STOPPED;
        if (!prompt)
            show_search_status(REPLACING, color(ColorEntry::Wrapped));
    }
    m_work->line_offset = m_found_offset;
    // Unseen (no prompt), the working window's column is never shown nor kept: the search goes
    // on from m_search_col, so the text position stands for it and no cells are counted.
    if (m_work->visible)
        move_to_found_line(m_work, line, line_number, column);
    else
        move_to_found_column(m_work, line, line_number, column);
    if (m_work->visible)
        show_working_window(m_work);
    // After a skip this is where the search goes on: forward from the next byte, backward from the
    // one before, so the skipped match is not offered again.
    m_search_col = column;
    if (prompt) {
        show_position(m_work);
        Step step = ask_replace(m_work);
        if (step != REPLACED)
            return step;
    }
    if (!replace(line, column))
        return STOPPED;
    if (m_forward) {
        // Stands on the last byte of the new text, so the next search starts behind it; otherwise
        // replacing "a" by "aa" would never end. A 3-byte replacement at 5 gives 7 and a search
        // from 8. An empty one gives 4 and a search from 5, where the following text now begins.
        m_search_col = column + m_with_length - 1;
        const int display =
            m_work->visible ? found_column(m_work, line, std::max(m_search_col, 0)) : m_search_col;
        set_column(m_work, std::max(display, 0), std::max(display, 0));
    }
    // A visible window has its line drawn at once and the request withdrawn; a hidden one leaves
    // the repaint pending.
    m_work->file->display_state = REPAINT_ALL;
    if (m_work->visible) {
        show_cursor_line(m_work);
        m_work->file->display_state = REPAINT_NONE;
    }
    return REPLACED;
}

int16_t ReplaceRun::run() {
    EditorStatus& es = editor_status;
    m_search_col = cursor_text_position(m_work);
    int32_t line_number = 0;
    int column = 0;
    LineNode* line = search(line_number, column);
    if (line == nullptr || break_pressed()) {
        warning(m_work, "string not found");
        return -1;
    }
    // Kept from the first match, before handle() can change the line.
    m_anchor_line = line_number;
    m_anchor_col = column;
    Step step = handle(line, line_number, column);
    bool wrapped = false;
    while (step != STOPPED) {
        if (m_work->visible)
            show_cursor_line(m_work);
        line = search(line_number, column);
        if (line == nullptr || break_pressed()) {
            if (break_pressed()) {
                read_key(KEY_PLAIN);
                // A hidden run that finds no more matches ends without a message, but a break is
                // reported in either mode.
                warning(m_work, "Control-Break pressed");
            } else if (m_work->visible) {
                warning(m_work, "string not found");
            }
            return -1;
        }
        // Read before handle() clears it. A wrap made by the very first search is not counted
        // here.
        if (es.search_message_shown) {
            // Going round the file a second time would only meet the replacements' text.
            if (wrapped)
                break;
            wrapped = true;
        }
        if (wrapped && past_anchor(line_number, column))
            break;
        step = handle(line, line_number, column);
        // With the anchor at 20, replacing "cat" by "horse" at 5 moves the anchor's text to 22.
        // Without this shift the test for having come round would compare against the wrong
        // column.
        if (step == REPLACED && line_number == m_anchor_line && column < m_anchor_col)
            m_anchor_col += m_with_length - m_find_length;
    }
    // Leaving the loop at either wrap test keeps the last step, so a full round that ended in a
    // replacement gives 0 and one that ended in a skip gives -1.
    return step == REPLACED ? 0 : -1;
}
} // namespace

int16_t replace_run(WindowInfo* window, bool forward) {
    EditorStatus& es = editor_status;
    const bool prompt = es.replace_mode == PROMPT;
    // The replacement as the file holds it: refused before anything changes when the file's
    // code page lacks a character of it.
    char with[PATTERN_BYTES];
    char32_t missing = 0;
    const int with_length =
        convert_text(es.replace_with_text, static_cast<int>(std::strlen(es.replace_with_text)),
                     typed_as_utf8(), utf8_text(window->file), with, missing);
    if (with_length < 0) {
        char message[48];
        std::snprintf(message, sizeof message, "U+%04X is not in code page 437",
                      static_cast<unsigned>(missing));
        warning(window, message);
        return -1;
    }
    WindowInfo work;
    // The run moves this copy. With prompts its position is copied back at the end; without them
    // the user's window stays where it was.
    copy_window(&work, window);
    show_cursor_line(&work);
    if (!prompt) {
        // Being hidden is what keeps the run from painting at each match.
        work.visible = 0;
        set_cursor(window->cursor_col, window->cursor_row);
        show_search_status(REPLACING, color(ColorEntry::Wrapped));
    }
    ReplaceRun run(&work, forward, with, with_length);
    int16_t result = run.run();
    const int16_t visible = window->visible;
    if (prompt) {
        copy_window(window, &work);
    } else {
        blank_search_status();
        // The search that ended the run may have raised the flag without handle() seeing it, and a
        // find in a macro would take it for a wrap of its own.
        es.search_message_shown = 0;
    }
    window->visible = visible;
    set_column(window, window->line_col, window->cursor_col);
    if (window->file->display_state != REPAINT_CURRENT &&
        window->file->display_state != REPAINT_ALL)
        show_cursor_line(window);
    // Does not depend on the result, since a run that made changes can still return -1.
    if (run.replaced_any()) {
        window->file->modified = 1;
        window->file->display_state = REPAINT_ALL;
    }
    return result;
}

int16_t ReplaceString(WindowInfo* window) {
    EditorStatus& es = editor_status;
    int16_t direction = ask_replace_direction(window);
    if (direction < 0)
        return -1;
    es.replace_direction = direction;
    char find[PATTERN_SIZE];
    char with[PATTERN_SIZE];
    // The prompts edit copies, and each text is stored once its own answer is accepted: cancelling
    // at the replacement still keeps the new find text.
    std::memcpy(find, es.replace_find_text, PATTERN_SIZE);
    std::memcpy(with, es.replace_with_text, PATTERN_SIZE);
    const uint8_t attr = color(ColorEntry::MessageLine);
    if (read_line("String to find: ", window->bottom_row, find, sizeof find, attr) != 0 ||
        find[0] == '\0')
        return -1;
    std::memcpy(es.replace_find_text, find, PATTERN_SIZE);
    // Unlike the find text, an empty answer is accepted here: the matches are then deleted.
    if (read_line("Replacement:    ", window->bottom_row, with, sizeof with, attr) != 0)
        return -1;
    std::memcpy(es.replace_with_text, with, PATTERN_SIZE);
    std::memcpy(es.find_pattern.text, es.replace_find_text, PATTERN_SIZE);
    int16_t mode = ask_replace_mode(window);
    if (mode < 0) {
        // The find pattern's text has been overwritten but its tables have not been rebuilt, so it
        // is marked undefined, and a repeated find refuses to run.
        es.find_pattern.undefined = -1;
        return -1;
    }
    es.replace_mode = mode;
    es.find_pattern.undefined = 0;
    build_search_tables();
    return replace_run(window, direction == 1);
}
