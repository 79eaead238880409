// The critical-error dialog: what the last device fault was, and the user's answer.
#pragma once

enum CriticalAnswer { CRITICAL_RETRY = 1, CRITICAL_ABORT = 2, CRITICAL_QUIT = 3 };

// Shows the CriticalError record in a box over the middle of the screen and waits for Q, R
// or A (either case) from the keyboard, never from a playing macro, never recorded. The
// screen under the box is put back before returning the answer.
int critical_error_dialog();
