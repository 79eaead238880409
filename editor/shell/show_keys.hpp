// Key check: shows what each key sends, what it reads as and what it is bound to.
#pragma once

// Lists every key pressed until Esc is pressed twice in a row (or Alt+Esc); returns the
// exit status.
// Draws into video memory, so it works through whichever console is open.
int run_show_keys();
