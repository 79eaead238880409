// The window diff: two visible windows compared in step up to their first difference.
#include "editor/search/window_diff.hpp"

#include "common/function_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/edit/cursor_steps.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/show_line.hpp"
#include "editor/search/search_words.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_measure.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Compares two visible windows, from their file starts or their cursors, and puts both cursors on
// the first difference. define_diff gathers windows and options and stores them in the shared
// diff_definition, which a repeated diff reads again. compare_windows loads a Side per window, and
// Compare::run walks the two in step: equal runs in bulk, then single characters where an option
// or an encoding needs it. A line has to pass through view before its text is compared, and place
// turns the final byte positions back into display columns.
constexpr int ANSWER_SIZE = 256;
// Negative, so an ended line never equals a character of the other side.
constexpr int NO_CHARACTER = -1;
// break_pressed reads the console; the flag itself is looked at before every character.
constexpr int POLL_EVERY = 1 << 16;

// One side of the comparison: its line, number and offset, and a column in the line as it is
// shown (under tab inflation an expanded copy, so that columns are display columns).
struct Side {
    LineCursor at;
    int col;
    bool utf8; // the file's text is UTF-8: col is a byte of the text, shown in cells
    const char* text;
    int length;
    char expanded[EXPAND_BUFFER_SIZE];
};

class Compare {
public:
    // Where a side is UTF-8 the sides compare characters (code points; a code-page-437 byte as
    // the character it shows), else bytes.
    Compare(const DiffDefinition& d, bool chars)
        : m_d(d), m_ignore(ignoring_case()), m_chars(chars) {}
    // True when a difference was found; the sides are then on it.
    bool run(Side (&sides)[2]);

private:
    void view(Side& s) const;
    void next_line(Side& s) const;
    // Tests the line's own text, not the view, so next_line can pass over blank lines without
    // expanding them.
    bool is_blank(const Side& s) const {
        return is_blank_text(s.at.line->text(), s.at.line->length());
    }
    void skip_blanks(Side& s) const {
        while (s.col < s.length && blank(s.text[s.col]))
            ++s.col;
    }
    // With InflateTabs off a tab is text: ignore_all_space does not step over it, and it has to
    // match.
    static bool blank(char c) { return c == ' ' || (c == '\t' && mode_settings.InflateTabs); }
    // The character at a side's column and its bytes.
    int character(const Side& s, int& bytes) const {
        bytes = 1;
        if (s.col >= s.length)
            return NO_CHARACTER;
        const auto byte = static_cast<uint8_t>(s.text[s.col]);
        if (!m_chars)
            return fold_case(byte, m_ignore);
        // Both sides become code points here: é is the one byte 82 in code page 437 and the two
        // bytes C3 A9 in UTF-8, yet compares equal. The byte count differs, which is why it is
        // returned too.
        char32_t c = code_page_character(byte);
        if (s.utf8)
            bytes = code_point_at(s.text, s.length, s.col, c);
        return static_cast<int>(m_ignore ? fold_code_point(c) : c);
    }
    // Steps both sides over the characters they have in common from their columns on, as the
    // loop would one by one when no blank is stepped over.
    void skip_equal_run(Side& a, Side& b) const {
        // Blanks may stand at different places in the two lines, so a bytewise run would stop at
        // them; run then goes character by character.
        if (m_d.ignore_all_space)
            return;
        const int n = std::min(a.length - a.col, b.length - b.col);
        if (n <= 0)
            return;
        const char* pa = a.text + a.col;
        const char* pb = b.text + b.col;
        int i = 0;
        if (m_chars && a.utf8 != b.utf8) {
            // Only ASCII is the same bytes in both.
            while (i < n && static_cast<uint8_t>(pa[i] | pb[i]) < 0x80 &&
                   fold_case(static_cast<uint8_t>(pa[i]), m_ignore) ==
                       fold_case(static_cast<uint8_t>(pb[i]), m_ignore))
                ++i;
        } else if (std::memcmp(pa, pb, n) == 0) {
            i = n;
        } else {
            // In UTF-8, é (C3 A9) and è (C3 A8) share their first byte, so this loop can stop
            // inside a character. The step back below lets run compare it whole; three steps
            // suffice, as a sequence has at most three continuation bytes.
            while (i < n && fold_case(static_cast<uint8_t>(pa[i]), m_ignore) ==
                                fold_case(static_cast<uint8_t>(pb[i]), m_ignore))
                ++i;
            // Back to the start of a sequence the difference is in.
            for (int k = 0;
                 m_chars && k < 3 && i > 0 && (static_cast<uint8_t>(pa[i]) & 0xC0) == 0x80; ++k)
                --i;
        }
        a.col += i;
        b.col += i;
    }
    bool stopped() {
        // A step is one round of run's loop, which may cover a whole run of equal text, so 65,536
        // steps can span far more characters than that.
        if (++m_steps % POLL_EVERY == 0)
            break_pressed();
        return editor_status.control_break != 0;
    }

    // A reference, so the definition must outlive the comparison. compare_windows passes the
    // global one and writes its side entries only after run has returned.
    const DiffDefinition& m_d;
    bool m_ignore;
    bool m_chars;
    uint32_t m_steps = 0;
};

void Compare::view(Side& s) const {
    const LineNode* line = s.at.line;
    // Length 0 makes the end of the file look like an ended line, so column tests hold without
    // touching the null text.
    if (is_sentinel(line)) {
        s.text = nullptr;
        s.length = 0;
        return;
    }
    TextSpan span = expanded_copy(line->text(), line->length());
    if (span.text != line->text()) {
        // Kept in the side's own buffer, so that expanding the other side's line cannot disturb
        // this one.
        std::memcpy(s.expanded, span.text, span.length);
        span.text = s.expanded;
    }
    s.text = span.text;
    s.length = span.length;
}

void Compare::next_line(Side& s) const {
    s.at.down();
    while (m_d.ignore_blank_lines && !is_sentinel(s.at.line) && is_blank(s))
        s.at.down();
    view(s);
    s.col = 0;
    // A line of blanks alone starts at column 0 even when leading spaces are ignored: its blanks
    // still count unless ignore_all_space or ignore_blank_lines applies.
    if (!is_sentinel(s.at.line) && m_d.ignore_leading_spaces && !is_blank(s))
        s.col = leading_width(s.at.line->text(), s.at.line->length());
}

bool Compare::run(Side (&sides)[2]) {
    for (Side& s : sides) {
        while (m_d.ignore_blank_lines && !is_sentinel(s.at.line) && is_blank(s)) {
            s.at.down();
            // The starting column belonged to the line just left.
            s.col = 0;
        }
        if (is_sentinel(s.at.line))
            return false;
    }
    for (Side& s : sides) {
        view(s);
        // Until here col is a display column; from here on it is a byte index into the viewed
        // text. A cursor beyond the line's end is brought back to the end.
        s.col = std::min(index_at(s.text, s.length, s.col, s.utf8), static_cast<int>(s.length));
        if (m_d.ignore_leading_spaces && !is_blank(s))
            s.col = std::max<int>(s.col, leading_width(s.at.line->text(), s.at.line->length()));
    }
    show_search_status(DIFFING, color(ColorEntry::Wrapped));
    Side& a = sides[0];
    Side& b = sides[1];
    for (;;) {
        if (is_sentinel(a.at.line) || is_sentinel(b.at.line) || stopped())
            return false;
        skip_equal_run(a, b);
        for (Side& s : sides) {
            if (m_d.ignore_all_space)
                skip_blanks(s);
            // Line ends vanish under this option: "ab" and "cd" on two lines match "abcd", as the
            // first side moves on to "cd" while the other stands at its c. Against "ab cd" the
            // blank is still a difference unless ignore_all_space is set too.
            while (m_d.ignore_end_of_line && s.col >= s.length && !is_sentinel(s.at.line)) {
                next_line(s);
                if (m_d.ignore_all_space)
                    skip_blanks(s);
            }
        }
        // The end of either file ends the comparison without a difference, even if the other side
        // has text left. This test has to precede the character test, which would see an ended
        // line against a character.
        if (is_sentinel(a.at.line) || is_sentinel(b.at.line))
            return false;
        if (a.col >= a.length && b.col >= b.length) {
            next_line(a);
            next_line(b);
            continue;
        }
        // One side at its line's end while the other has characters is a difference too.
        int bytes[2];
        if (character(a, bytes[0]) != character(b, bytes[1]))
            return true;
        for (Side& s : sides) {
            // Each side advances by its own byte count, since equal characters may differ in
            // length.
            s.col += bytes[&s - sides];
            if (m_d.ignore_all_space)
                skip_blanks(s);
        }
    }
}

// The window's cursor on its side's position, repainted with its readouts.
void place(WindowInfo* window, const Side& s) {
    // Moving to the found column may scroll the window sideways; the ruler is rebuilt only then,
    // otherwise just its pointer moves.
    const int old_first_col = window->first_col;
    show_line(window);
    window->line_offset = s.at.offset;
    // The side's column is a byte index into the possibly expanded text, so it is converted to a
    // display column first.
    move_to_found_column(window, s.at.line, s.at.number,
                         column_at(s.text, s.length, s.col, s.utf8));
    if ((window->file->display_state & REPAINT_CURRENT) != 0)
        paint_window(window);
    else
        show_cursor_line(window);
    show_position(window);
    if (window->first_col != old_first_col)
        rebuild_ruler(window);
    else
        show_ruler_pointer(window);
    window->file->display_state = REPAINT_NONE;
}

int16_t compare_windows(WindowInfo* window, bool from_start) {
    DiffDefinition& d = diff_definition;
    // Static because each side carries a whole expansion buffer. Nothing is carried over between
    // diffs: at, col and utf8 are set below, and run calls view before it reads text or length.
    static Side sides[2];
    WindowInfo* windows[2] = {d.first_window, d.second_window};
    for (int i = 0; i < 2; ++i) {
        if (from_start) {
            sides[i].at = file_start(windows[i]->file);
            sides[i].col = 0;
        } else {
            sides[i].at = cursor_of(windows[i]);
            sides[i].col = windows[i]->line_col;
        }
        sides[i].utf8 = utf8_text(windows[i]->file);
    }
    bool found = Compare(d, sides[0].utf8 || sides[1].utf8).run(sides);
    // The stopping place is kept whether or not a difference was found.
    for (int i = 0; i < 2; ++i)
        d.side[i] = {sides[i].at.line, sides[i].at.number, sides[i].at.offset,
                     static_cast<int16_t>(sides[i].col)};
    // The cursors move only for a difference; at the end of a file, or after a break, both windows
    // stay where they were.
    if (found) {
        for (int i = 0; i < 2; ++i)
            place(windows[i], sides[i]);
        blank_search_status();
        return 0;
    }
    show_until_key("DIFF:  Diffed until EOF(s).  No diff's were found.  Press a key.",
                   message_row(window));
    blank_search_status();
    return -1;
}

// Asks for a window name: the window, or null (cancelled, or refused with a warning).
WindowInfo* ask_window(WindowInfo* window, const char* prompt, bool& cancelled) {
    char answer[ANSWER_SIZE] = "";
    cancelled = read_line(prompt, window->bottom_row, answer, sizeof answer,
                          color(ColorEntry::MessageLine)) != 0;
    if (cancelled)
        return nullptr;
    WindowInfo* named = window_named(answer);
    if (named == nullptr) {
        // Room for the longest answer: 41 fixed characters, up to 255 typed ones and the
        // terminator make 297 of the 320 bytes.
        char message[ANSWER_SIZE + 64];
        concat3(message, sizeof message, "window '", answer, "' not visible or does not exist  ");
        warning(window, message);
    }
    return named;
}

// A yes/no question: 1 yes, 0 no, -1 cancelled.
int ask_option(WindowInfo* window, const char* question) {
    int16_t answer = ask_on_row(window, question, 'y', 'n');
    // ask_on_row's 1 stands for the first key offered, here y.
    return answer < 0 ? -1 : answer == 1 ? 1 : 0;
}

int16_t define_diff(WindowInfo* window) {
    // All answers go into a copy, so cancelling at any question leaves the previous definition in
    // force for a repeated diff.
    DiffDefinition d = diff_definition;
    bool cancelled = false;
    d.first_window =
        ask_window(window, "DIFF:  Enter first window number and letter (e.g. 1a) : ", cancelled);
    if (d.first_window == nullptr)
        return -1;
    d.second_window =
        ask_window(window, "DIFF:  Enter next window number and letter (e.g. 2a) : ", cancelled);
    if (d.second_window == nullptr)
        return -1;
    // Pointers and questions are paired by index: a new option needs an entry at the same place in
    // both arrays, and a higher loop bound.
    int16_t* options[] = {&d.ignore_leading_spaces, &d.ignore_all_space, &d.ignore_blank_lines,
                          &d.ignore_end_of_line};
    const char* questions[] = {
        "DIFF:  Ignore leading spaces (y/n)?  ", "DIFF:  Ignore all space (y/n)?  ",
        "DIFF:  Ignore blank lines (y/n)?  ",
        "DIFF:  Ignore end of line (useful with reformatted paragraphs) (y/n)?  "};
    for (int i = 0; i < 4; ++i) {
        int answer = ask_option(window, questions[i]);
        if (answer < 0)
            return -1;
        *options[i] = static_cast<int16_t>(answer);
    }
    if (d.ignore_all_space)
        d.ignore_leading_spaces = 1;
    int16_t start = ask_on_row(
        window, "DIFF:  Start diff at (B)eginning of file or (C)urrent position? (b/c) ", 'b', 'c');
    if (start < 0)
        return 0;
    d.defined = 1;
    // Stored before comparing, because compare_windows takes its windows and options from the
    // global definition.
    diff_definition = d;
    return compare_windows(window, start == 1);
}
} // namespace

// For example "12Bx" gives file 12, window b, and the x is not looked at; "a" gives null for want
// of a number.
WindowInfo* window_named(const char* text) {
    int64_t number = 0;
    const char* p = text;
    if (*p < '0' || *p > '9')
        return nullptr;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (number <= INT16_MAX)
            number = number * 10 + (*p - '0');
    char letter = *p;
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter + 32);
    if (letter < 'a' || letter > 'z')
        return nullptr;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->visible && w->file->file_number == number && w->letter == letter)
            return w;
    return nullptr;
}

int16_t window_diff(WindowInfo* window) {
    if (editor_status.command == DEFINE_DIFF)
        return define_diff(window);
    const DiffDefinition& d = diff_definition;
    // defined is tested first, since the window pointers are filled in only by a completed
    // definition.
    if (d.defined != 1 || !d.first_window->visible || !d.second_window->visible) {
        warning(window, "DIFF windows not defined:  ");
        return -1;
    }
    // Starts at the cursors, which the last diff left on its difference: unless one is moved, the
    // same difference is found again.
    return compare_windows(window, false);
}
