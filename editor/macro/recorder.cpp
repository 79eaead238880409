// Keystroke macros: the recording hook and binding macro keys in the KeyTable.
#include "editor/macro/recorder.hpp"

#include "editor/shell/command_table.hpp"
#include "editor/shell/configuration.hpp"

void record_stroke(int) {
    // Recording comes with the macro commands.
}

void bind_macro_keys() {
    for (uint8_t& function : key_table.function)
        if (function == PLAY_BACK)
            function = 0;
    for (int i = 0; i < 256; ++i)
        if (macro_buffer.first_stroke[i] != NO_MACRO && key_table.function[i] == 0)
            key_table.function[i] = PLAY_BACK;
}
