// Prompts, questions and warnings on one borrowed screen row.
#include "editor/input/prompt.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/screen_layers.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/cp437.hpp"
#include "platform/screen.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr char BLANK_SEARCH_STATUS[] = "          ";
constexpr int MESSAGE_SIZE = 512;
constexpr int ANSWER_SIZE = 4096;      // a longest path and its terminator
constexpr int MIN_ANSWER_COLUMNS = 12; // what a cut prompt leaves for the answer

bool is_cancel(int16_t key) {
    return key == KEY_ESC || translate_key(key) == ABORT_COMMAND;
}

// n, or where the UTF-8 sequence that the end of n bytes of text leaves open begins.
size_t before_open_sequence(const char* text, size_t n) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        if ((bytes[n - back] & 0xC0) == 0x80)
            continue;
        char32_t code = 0;
        size_t used = 0;
        return decode_utf8(bytes + n - back, back, code, used) == Utf8::NEED_MORE ? n - back : n;
    }
    return n;
}

// The bytes a key types into an answer. In a UTF-8 locale a character is its UTF-8: one code
// page 437 lacks comes as the reading's text, one 128-255 from a binding or a macro is the
// code-page-437 character it names, and a byte that is no UTF-8 stays itself. Otherwise the
// key's byte.
int answer_bytes(int16_t key, bool utf8, char* out) {
    const auto byte = static_cast<uint8_t>(key);
    const char32_t text = utf8 ? key_text() : 0;
    if (is_raw_byte_character(text)) {
        out[0] = static_cast<char>(text & 0xFF);
        return 1;
    }
    if (text != 0 || (utf8 && byte >= 0x80))
        return static_cast<int>(encode_utf8(text != 0 ? text : cp437_to_unicode(byte), out));
    out[0] = static_cast<char>(byte);
    return 1;
}

constexpr char PASTE_TOO_LONG[] = "The rest of the paste does not fit";

// A key pressed: pasted text answers no question and ends no warning (a paste that meets a
// warning has ended there anyway), so its keys are passed over.
int16_t pressed_key() {
    for (;;) {
        int16_t key = read_key(KEY_PLAIN);
        if (!key_was_pasted())
            return key;
    }
}

// What is left of a paste that met a full answer goes, and the user is told once.
void drop_rest_of_paste(int row) {
    while (pasted_key_next())
        read_key(KEY_PLAIN);
    warning(row, PASTE_TOO_LONG);
}

// Waits for one of two letters (either case): 1 for the first, 2 for the second, -1 for a
// cancel. Other keys are ignored.
int16_t ask_letters(char first, char second) {
    for (;;) {
        int16_t key = pressed_key();
        if (is_cancel(key))
            return -1;
        if (key == first || key == first - 'a' + 'A')
            return 1;
        if (key == second || key == second - 'a' + 'A')
            return 2;
    }
}

// Writes text from column 0 of row in attr, cut at the row's end, and the rest of the row
// in rest_attr; the cursor goes after the text, on the last column at the most.
void paint_text(const char* text, int row, uint8_t attr, uint8_t rest_attr) {
    const int cells = put_name_text(text, row, 0, attr);
    int length = names_utf8() ? cells
                              : std::min<int>(static_cast<int>(std::strlen(text)),
                                              display_info.screen_columns);
    clear_to_end(length, row, rest_attr);
    set_cursor(std::min(length, last_column()), row);
}

} // namespace

BorrowedRow::BorrowedRow(const char* text, int row, uint8_t rest_attr)
    : m_text(text), m_row(row), m_rest_attr(rest_attr) {
    show();
}

BorrowedRow::~BorrowedRow() {
    restore_row(0, m_row, m_saved);
}

void BorrowedRow::redraw() {
    m_row = relocated_row(m_row);
    show();
}

void BorrowedRow::show_again(int row) {
    m_row = row;
    show();
}

void BorrowedRow::show() {
    save_row(0, m_row, m_saved);
    paint_text(m_text, m_row, color(ColorEntry::MessageLine), m_rest_attr);
}

int16_t ask_on_row(WindowInfo* window, const char* question, char first, char second) {
    BorrowedRow shown(question, message_row(window), color(ColorEntry::Text));
    return ask_letters(first, second);
}

namespace {

// The next key of a prompt and its FunctionCode. Enter and Esc keep their meaning whatever
// the KeyTable says. Keystroke-macro playback feeds prompts here: a macro key met in the
// playing macro gives PLAY_BACK, which ends the prompt with its answer unchanged (playback
// runs that key next); one inside a macro typed into the prompt is ignored.
int16_t prompt_key(int row, int16_t& function) {
    int16_t key = read_key(KEY_RECORDED | KEY_FROM_MACRO | KEY_PASTE_AS_TEXT, row);
    if (key == KEY_ENTER)
        function = RTURN;
    else if (key == KEY_ESC)
        function = ABORT_COMMAND;
    else
        function = translate_key(key);
    if (function == PLAY_BACK && !editor_status.macro_playing)
        function = TYPE_CHARACTER;
    switch (function) {
    case RTURN:
    case NEXT_LINE:
    case BEG_NEXT_LINE:
    case ABORT_COMMAND:
    case PLAY_BACK:
        end_prompt_expansion();
        break;
    default:
        break;
    }
    return key;
}

} // namespace

int message_row(const WindowInfo* window) {
    return window != nullptr ? window->bottom_row : display_info.last_row;
}

void show_text(const char* text, int row) {
    if (text == nullptr)
        text = "";
    uint8_t attr = color(ColorEntry::MessageLine);
    paint_text(text, row, attr, attr);
    note_row_message(text, row, attr);
}

void concat3(char* destination, size_t destination_size, const char* a, const char* b,
             const char* c) {
    if (destination_size == 0)
        return;
    size_t n = 0;
    for (const char* part : {a, b, c})
        for (; part != nullptr && *part != '\0' && n + 1 < destination_size; ++part)
            destination[n++] = *part;
    // A cut in a UTF-8 name goes back to the start of the character it would split.
    if (names_utf8() && n + 1 == destination_size)
        n = before_open_sequence(destination, n);
    destination[n] = '\0';
}

void show_until_key(const char* text, int row) {
    BorrowedRow shown(text, row, color(ColorEntry::MessageLine));
    pressed_key();
}

void warning(const WindowInfo* window, const char* message) {
    warning(message_row(window), message);
}

void warning(int row, const char* message) {
    EditorStatus& es = editor_status;
    char text[MESSAGE_SIZE];
    concat3(text, sizeof text, "Warning: ", message, ": press a key");
    show_until_key(text, row);
    if (es.search_message_shown) {
        es.search_message_shown = 0;
        show_search_status(BLANK_SEARCH_STATUS, color(ColorEntry::ModeLine));
    }
}

int16_t read_line(const char* prompt, int row, char* answer, size_t answer_size, uint8_t attr) {
    EditorStatus& es = editor_status;
    const uint8_t text_attr = color(ColorEntry::Text);
    const int prompt_length = static_cast<int>(std::strlen(prompt));
    // The answer starts at column p; on a row narrower than 80 columns a long prompt is cut
    // to leave the answer a few columns. The visible field ends before the last screen column,
    // where the cursor may stand; the answer scrolls sideways inside it and is bounded by the
    // caller's buffer only (a prompt that fills an 80-column row leaves it no room).
    int p = 0;
    int width = 0;
    auto measure = [&] {
        p = prompt_length;
        if (display_info.screen_columns < Screen::CLASSIC_COLUMNS)
            p = std::min(p, std::max(0, last_column() - MIN_ANSWER_COLUMNS));
        width = last_column() - p;
    };
    measure();
    const int room =
        width <= 0 ? 0
                   : std::max(0, std::min<int>(ANSWER_SIZE - 1, static_cast<int>(answer_size) - 1));
    // The answer is edited by characters: in a UTF-8 locale one to four bytes and the marks
    // that draw with them, else a byte each. Positions are byte indexes between characters.
    const bool utf8 = names_utf8();
    char work[ANSWER_SIZE];
    const int given = static_cast<int>(strnlen(answer, answer_size));
    int length = std::min(given, room);
    if (utf8 && length < given)
        length = static_cast<int>(before_open_sequence(answer, static_cast<size_t>(length)));
    std::memcpy(work, answer, length);
    auto char_bytes = [&](int index) {
        return name_char(work + index, static_cast<size_t>(length - index)).bytes;
    };
    auto previous = [&](int index) {
        if (!utf8 || index <= 0)
            return index - 1;
        int i = 0;
        for (int next = 0; (next = i + char_bytes(i)) < index;)
            i = next;
        return i;
    };
    int pos = length;
    int shown = 0; // the first answer character on screen
    auto show_field = [&] {
        if (pos < shown)
            shown = pos;
        int before = name_cells(work + shown, static_cast<size_t>(pos - shown));
        while (before > width && shown < pos) {
            before -= name_char(work + shown, static_cast<size_t>(length - shown)).cells;
            shown += char_bytes(shown);
        }
        const int cells =
            put_name_part(work + shown, static_cast<size_t>(length - shown), width, row, p, attr);
        // A prompt wider than the row leaves the field no room: the cursor on the last column.
        clear_to_end(p + std::min(cells, width), row, text_attr);
        set_cursor(p + std::min(before, width), row);
    };
    uint8_t saved[ROW_BYTES];
    auto show_prompt = [&] {
        es.prompt_row = static_cast<int16_t>(row);
        es.prompt_col = static_cast<int16_t>(p);
        save_row(0, row, saved);
        for (int i = 0; i < p; ++i)
            put_char(static_cast<uint8_t>(prompt[i]), i, row, attr);
    };
    show_prompt();
    auto layer = screen_layer([&] {
        row = relocated_row(row);
        measure();
        show_prompt();
        show_field();
    });

    bool first_key = true;
    bool edited = false; // an untouched default is handed back whole, even when cut on screen
    int16_t result = 0;
    for (;;) {
        show_field();
        int16_t function = 0;
        int16_t key = prompt_key(row, function);
        const bool pasted = key_was_pasted() && !es.macro_playing;
        if (pasted) {
            // Pasted text goes into the answer only: a line break ends nothing and is
            // dropped (a line copied whole brings one), a tab is a tab character, and no
            // pasted key is a command.
            key = pasted_answer_key(key);
            if (key < 0)
                continue;
            function = TYPE_CHARACTER;
        }
        if (function == RTURN || function == NEXT_LINE || function == BEG_NEXT_LINE)
            break;
        if (function == ABORT_COMMAND) {
            result = -1;
            break;
        }
        if (function == PLAY_BACK) {
            edited = false;
            break;
        }
        switch (function) {
        case CHAR_RIGHT:
            pos = pos < length ? pos + char_bytes(pos) : length;
            break;
        case CHAR_LEFT:
            pos = std::max(previous(pos), 0);
            break;
        case BEG_OF_LINE:
            pos = 0;
            break;
        case END_OF_LINE:
            pos = length;
            break;
        case BACK_SPACE:
        case DELETE_CHAR: {
            int gone = function == BACK_SPACE ? previous(pos) : pos;
            if (gone < 0 || gone >= length)
                break;
            const int bytes = char_bytes(gone);
            std::memmove(work + gone, work + gone + bytes, length - gone - bytes);
            length -= bytes;
            pos = gone;
            edited = true;
            break;
        }
        case DELETE_LINE:
            length = 0;
            pos = 0;
            edited = true;
            break;
        case TOGGLE_SEARCH_CASE:
            run_command(TOGGLE_SEARCH_CASE, nullptr);
            break;
        default: {
            if (key >= 256)
                break;
            if (first_key) {
                length = 0;
                pos = 0;
                edited = true;
            }
            char typed[4];
            const int count = answer_bytes(key, utf8, typed);
            // Typing replaces the character under the cursor.
            const int replaced = pos < length ? char_bytes(pos) : 0;
            if (length - replaced + count > room) {
                if (pasted)
                    drop_rest_of_paste(row);
                break;
            }
            std::memmove(work + pos + count, work + pos + replaced, length - pos - replaced);
            std::memcpy(work + pos, typed, count);
            length += count - replaced;
            pos += count;
            edited = true;
            break;
        }
        }
        first_key = false;
    }
    if (result == 0 && edited && answer_size > 0) {
        std::memcpy(answer, work, length);
        answer[length] = '\0';
    }
    restore_row(0, row, saved);
    return result;
}

int16_t ask_yes_no() {
    return ask_letters('y', 'n');
}

int16_t ask_left_right() {
    return ask_letters('l', 'r');
}

int16_t ask_begin_current() {
    return ask_letters('b', 'c');
}

int16_t ask_file_block() {
    return ask_letters('f', 'b');
}

int16_t ask_overwrite_append() {
    switch (ask_letters('o', 'a')) {
    case 1:
        return 6;
    case 2:
        return 7;
    default:
        return ABORT_COMMAND;
    }
}

int16_t ask_sort_order(WindowInfo* window, int16_t& direction) {
    int16_t answer = ask_on_row(window, "Sort (A)scending or (D)escending (a/d)? : ", 'a', 'd');
    if (answer < 0)
        return -1;
    direction = answer;
    return 0;
}

int16_t ask_yes_no(WindowInfo* window, const char* question) {
    return ask_on_row(window, question, 'y', 'n');
}

int16_t ask_replace_direction(WindowInfo* window) {
    return ask_on_row(window, "Replace (F)orwand or (B)ackward (f/b)? : ", 'f', 'b');
}
