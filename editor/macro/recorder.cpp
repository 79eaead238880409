// Keystroke macros: binding macro keys in the KeyTable.
#include "editor/macro/recorder.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/state/configuration.hpp"

void bind_macro_keys() {
    for (uint8_t& function : key_table.function)
        if (function == PLAY_BACK)
            function = 0;
    for (int i = 0; i < 256; ++i)
        if (macro_buffer.first_stroke[i] != NO_MACRO && key_table.function[i] == 0)
            key_table.function[i] = PLAY_BACK;
}
