// Keystroke macros: the recording hook and binding macro keys in the KeyTable.
#pragma once

void record_stroke(int row);
void bind_macro_keys();
