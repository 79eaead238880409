// Menu choice 2: every bindable key with its command, a new command picked from a list,
// the key map printed to a file or the printer, and the KeyTable written back on F10.
#pragma once

void redefine_keys();
