// Keyboard input: BIOS readings to KeyCodes, KeyCodes to FunctionCodes.
#include "editor/display/keyboard.hpp"

#include "editor/display/status_line.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"

int16_t key_code_of_reading(BiosReading reading) {
    // A key of the grey cursor block: the enhanced services leave E0h in the low byte.
    if (reading.character == 0xE0 && reading.scan != 0)
        reading.character = 0;
    int ch = reading.character;
    int scan = reading.scan;
    bool shift = (reading.shift & (RIGHT_SHIFT | LEFT_SHIFT)) != 0;
    bool ctrl = (reading.shift & CTRL_DOWN) != 0;
    bool numlock = (reading.shift & NUM_LOCK) != 0;

    int key;
    if (ch == 0)
        key = scan == 3 ? 430 : 256 + scan;
    else
        key = reading.word() == 0xFFFF ? 269 : ch;

    if (scan == 14 && key == 127)
        key = 8;
    if (scan == 0xE0) {
        if (ch == 13)
            key = shift ? 298 : 285;
        else if (ch == 10)
            key = 299;
    }
    if (key < 32) {
        if (scan > 128)
            scan = 0;
        else if (scan == 1)
            key = shift ? 259 : ctrl ? 260 : 258;
        else if (scan == 28)
            key = shift ? 263 : ctrl ? 264 : 262;
        else if (scan == 14)
            key = shift ? 266 : ctrl ? 267 : 265;
        else if (scan == 15)
            key = 268;
        else if (scan > 0)
            key += 430;
    } else if (!numlock) {
        if (scan == 74)
            key = 423;
        else if (scan == 78)
            key = 424;
    }
    if (key > 256 && shift) {
        if (key >= 371 && key <= 374)
            key += 55;
        else if (key >= 376 && key <= 387)
            key += 86;
        else if (key >= 272 && key <= 309 && key != 298 && key != 299)
            key += 202;
    }
    return static_cast<int16_t>(key);
}

int16_t get_key() {
    // The console blocks until a key is waiting (the poll of INT 16h function 11h) and
    // delivers it with the shift state read at the same moment.
    return key_code_of_reading(console().read_key());
}

int16_t translate_key(int16_t k) {
    EditorStatus& es = editor_status;
    if (es.two_key_pending == 0)
        return k <= 256 ? 0 : key_table.function[(k - 256) & 0xFF];
    for (const TwoKeyEntry& entry : two_key_table.entry)
        if (entry.first_key != 0 && entry.first_key == es.two_key_first && entry.second_key == k)
            return entry.function;
    return -1;
}

// editor_status.key must still hold the key that ran this command, as it becomes the first half of
// the pair.
int16_t TwoCharKey(WindowInfo*) {
    show_search_status("Next Key..", color(ColorEntry::Wrapped));
    editor_status.two_key_pending = 1;
    editor_status.two_key_first = editor_status.key;
    return 0;
}
