// The plain keyboard read of kwecfg's screens: one key as a number.
#pragma once

// Waits for a key: its character code, or 256 + its scan code when the character is 0. A key
// of the grey block (character E0h with a scan code) counts as character 0. The break reading
// (SIGINT while waiting, Ctrl+Break) gives the terminal back and ends the program.
int read_key();
