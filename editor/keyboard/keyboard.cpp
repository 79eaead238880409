// Keyboard input: BIOS readings to KeyCodes, KeyCodes to FunctionCodes.
#include "editor/keyboard/keyboard.hpp"

#include "common/key_codes.hpp"

#include "editor/display/status_line.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"

// Turns what the console reads into KeyCodes, and KeyCodes into FunctionCodes. get_key blocks on
// the console, keeps the reading's text in last_text for key_text, and hands the reading to
// key_code_of_reading, which weighs byte, scan code and shift state together. translate_key then
// looks the code up in key_table, or in two_key_table while two_key_pending is set. TwoCharKey is
// the command that sets that state, so the key after it is read as the second of a pair.
int16_t key_code_of_reading(BiosReading reading) {
    // A key of the grey cursor block: the enhanced services leave E0h in the low byte.
    if (reading.character == GREY_KEY_PREFIX && reading.scan != 0)
        reading.character = 0;
    int ch = reading.character;
    int scan = reading.scan;
    bool shift = (reading.shift & (RIGHT_SHIFT | LEFT_SHIFT)) != 0;
    bool ctrl = (reading.shift & CTRL_DOWN) != 0;
    bool numlock = (reading.shift & NUM_LOCK) != 0;

    int key;
    if (ch == 0)
        key = scan == SCAN_2 ? KEY_CTRL_AT : KEY_BREAK + scan;
    else
        key = reading.word() == 0xFFFF ? KEY_ALL_ONES : ch;

    if (scan == SCAN_BACKSPACE && key == KEY_DELETE_CHAR)
        key = KEY_BACKSPACE_CHAR;
    if (scan == GREY_KEY_PREFIX) {
        if (ch == '\r')
            key = shift ? KEY_SHIFT_GREY_ENTER : KEY_GREY_ENTER;
        else if (ch == '\n')
            key = KEY_CTRL_GREY_ENTER;
    }
    // The scan code tells a named key from a Ctrl+letter with the same byte: 13 with SCAN_ENTER is
    // one of the Enter codes, 13 from a letter key becomes KEY_CONTROL_BASE + 13. With scan 0 or
    // above 128 the bare byte stays. Shift is tested first, so it wins over Ctrl.
    if (key < 32) {
        if (scan > 128)
            scan = 0;
        else if (scan == SCAN_ESC)
            key = shift ? KEY_SHIFT_ESC : ctrl ? KEY_CTRL_ESC : KEY_ESC;
        else if (scan == SCAN_ENTER)
            key = shift ? KEY_SHIFT_ENTER : ctrl ? KEY_CTRL_ENTER : KEY_ENTER;
        else if (scan == SCAN_BACKSPACE)
            key = shift ? KEY_SHIFT_BACKSPACE : ctrl ? KEY_CTRL_BACKSPACE : KEY_BACKSPACE;
        else if (scan == SCAN_TAB)
            key = KEY_TAB;
        else if (scan > 0)
            key += KEY_CONTROL_BASE;
    } else if (!numlock) {
        if (scan == SCAN_PAD_MINUS)
            key = KEY_GREY_MINUS;
        else if (scan == SCAN_PAD_PLUS)
            key = KEY_GREY_PLUS;
    }
    // Each range moves by a fixed distance, so KEY_ALT_1 + 2 becomes KEY_SHIFT_ALT_1 + 2. The two
    // grey Enter codes were settled above and must not move again.
    if (key > KEY_BREAK && shift) {
        if (key >= KEY_CTRL_LEFT && key <= KEY_CTRL_PGDN)
            key += KEY_SHIFT_CTRL_LEFT - KEY_CTRL_LEFT;
        else if (key >= KEY_ALT_1 && key <= KEY_ALT_EQUALS)
            key += KEY_SHIFT_ALT_1 - KEY_ALT_1;
        else if (key >= KEY_ALT_Q && key <= KEY_ALT_QUESTION && key != KEY_SHIFT_GREY_ENTER &&
                 key != KEY_CTRL_GREY_ENTER)
            key += KEY_SHIFT_ALT_Q - KEY_ALT_Q;
    }
    return static_cast<int16_t>(key);
}

namespace {
char32_t last_text = 0;
} // namespace

int16_t get_key() {
    // The console blocks until a key is waiting (the poll of INT 16h function 11h) and
    // delivers it with the shift state read at the same moment.
    BiosReading reading = console().read_key();
    last_text = reading.text;
    return key_code_of_reading(reading);
}

char32_t key_text() {
    return last_text;
}

void forget_key_text() {
    last_text = 0;
}

void restore_key_text(char32_t text) {
    last_text = text;
}

bool key_was_pasted() {
    return console().last_key_pasted();
}

bool pasted_key_next() {
    return console().pasted_key_next();
}

int16_t translate_key(int16_t k) {
    EditorStatus& es = editor_status;
    // Codes up to KEY_BREAK are plain characters and give 0; KEY_BREAK + 30 gives function[30].
    if (es.two_key_pending == 0)
        return k <= KEY_BREAK ? 0 : key_table.function[(k - KEY_BREAK) & 0xFF];
    // A first_key of 0 marks an entry that never matches. The pending state is only read here; the
    // caller clears it after translating.
    for (const TwoKeyEntry& entry : two_key_table.entry)
        if (entry.first_key != 0 && entry.first_key == es.two_key_first && entry.second_key == k)
            return entry.function;
    return -1;
}

int16_t TwoCharKey(WindowInfo*) {
    show_search_status("Next Key..", color(ColorEntry::Wrapped));
    editor_status.two_key_pending = 1;
    editor_status.two_key_first = editor_status.key;
    return 0;
}
