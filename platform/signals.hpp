// Signals while the console owns the terminal: flags for the console, a restore on crashes.
#pragma once

#include <cstddef>
#include <string_view>

struct termios;

// Installs the handlers. Hang-up, termination, interrupt, stop, continue and resize only
// raise flags and wake the console's poll through signal_wake_fd(). A crash writes
// `restore_bytes` to `tty_fd`, puts back `saved` and dies by the same signal.
void install_console_signals(int tty_fd, const termios& saved, std::string_view restore_bytes);
// Changes what a crash writes (after the keyboard protocol changed, for instance).
void set_crash_restore_bytes(std::string_view restore_bytes);
// Gives every signal its previous disposition back.
void remove_console_signals();

// Read end of the self-pipe the handlers write to; drain it before looking at the flags.
int signal_wake_fd();
void drain_signal_wake_fd();

// Each take_ function returns whether the signal came since the last call and clears it.
int take_terminate_signal(); // SIGHUP, SIGTERM or SIGQUIT, else 0
bool take_interrupt();       // SIGINT (Ctrl+C itself is a key in raw mode)
bool take_stop();            // SIGTSTP from outside (Ctrl+Z is a key in raw mode)
bool take_continue();        // SIGCONT
bool take_resize();          // SIGWINCH

// SIGPIPE and SIGXFSZ ignored for the whole run: a write into a pipe whose reader left, or
// past the file size limit, then fails (EPIPE, EFBIG) and is reported like any failed write
// instead of killing the editor with its unsaved text.
void ignore_write_signals();

// Stops the process by the default SIGTSTP action, with the handler back afterwards.
void stop_process();
