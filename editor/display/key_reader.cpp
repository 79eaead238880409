// The one key reader, and the hook that records keys into a macro.
#include "editor/display/key_reader.hpp"

#include "editor/display/keyboard.hpp"
#include "editor/state/editor_status.hpp"

int16_t read_key(unsigned rules, int row) {
    int16_t key = get_key();
    if (rules & KEY_RECORDED) {
        editor_status.key = key;
        record_stroke(row);
    }
    return key;
}

void record_stroke(int) {
    // Recording comes with the macro commands.
}
