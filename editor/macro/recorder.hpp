// Keystroke macros: binding macro keys in the KeyTable.
#pragma once

void bind_macro_keys();
