// Signals while the console owns the terminal: flags for the console, a restore on crashes.
#include "platform/signals.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Signal handlers here do little more than set a flag and write a byte to a pipe, so a poll on the
// read end wakes and ordinary code then collects the flags through the take functions. Crash
// signals take another path: the handler writes prepared bytes, restores the terminal settings and
// raises the signal again. Installing saves the dispositions it replaces, and removing puts them
// back; the pipe stays open in between and is reused by a later install.
volatile sig_atomic_t terminate_signal = 0;
volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t stopped = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;

int wake_pipe[2] = {-1, -1};

// What a crash handler needs, kept where it can read it without allocating.
int crash_fd = -1;
termios crash_termios;
char crash_bytes[512];
volatile sig_atomic_t crash_length = 0;

constexpr int FLAG_SIGNALS[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Entry i holds what was in force for entry i of the matching signal list, so both loops must walk
// the lists in the same order.
struct sigaction previous_flag[std::size(FLAG_SIGNALS)];
struct sigaction previous_crash[std::size(CRASH_SIGNALS)];
bool installed = false;

void wake() {
    // The interrupted code may be about to read errno after its own failed call, so the write here
    // must not change it.
    int saved_errno = errno;
    char byte = 0;
    if (wake_pipe[1] >= 0) [[maybe_unused]]
        ssize_t n = write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

void on_flag_signal(int sig) {
    switch (sig) {
    case SIGINT:
        interrupted = 1;
        break;
    case SIGTSTP:
        stopped = 1;
        break;
    case SIGCONT:
        continued = 1;
        break;
    case SIGWINCH:
        resized = 1;
        break;
    default:
        // These signals share one slot: a later one replaces an earlier one that has not been
        // taken yet.
        terminate_signal = sig;
        break;
    }
    wake();
}

// Only async-signal-safe calls: write, tcsetattr, sigaction via SA_RESETHAND, raise.
void on_crash_signal(int sig) {
    if (crash_fd >= 0) {
        [[maybe_unused]] ssize_t n = write(crash_fd, crash_bytes, crash_length);
        tcsetattr(crash_fd, TCSADRAIN, &crash_termios);
    }
    raise(sig); // the handler was reset: this time the default action ends the process
}

// Several arrivals between two calls count as one.
bool take(volatile sig_atomic_t& flag) {
    if (!flag)
        return false;
    flag = 0;
    return true;
}

} // namespace

void set_crash_restore_bytes(std::string_view restore_bytes) {
    // The length stays 0 while the bytes change, so a crash in mid-copy finds nothing to write.
    // Input beyond 512 bytes is cut.
    crash_length = 0;
    size_t n = std::min(restore_bytes.size(), sizeof crash_bytes);
    std::memcpy(crash_bytes, restore_bytes.data(), n);
    crash_length = static_cast<sig_atomic_t>(n);
}

void install_console_signals(int tty_fd, const termios& saved, std::string_view restore_bytes) {
    if (installed)
        return;
    if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) {
        for (int fd : wake_pipe) {
            // A full pipe must not block a handler, and draining relies on the read failing once
            // the pipe is empty.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    crash_fd = tty_fd;
    crash_termios = saved;
    set_crash_restore_bytes(restore_bytes);

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_flag_signal;
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(FLAG_SIGNALS); ++i)
        sigaction(FLAG_SIGNALS[i], &action, &previous_flag[i]);

    action.sa_handler = on_crash_signal;
    // SA_RESETHAND brings the default action back on entry, and SA_NODEFER leaves the signal
    // unblocked, so the raise in the handler takes effect at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &action, &previous_crash[i]);
    installed = true;
}

void remove_console_signals() {
    if (!installed)
        return;
    for (size_t i = 0; i < std::size(FLAG_SIGNALS); ++i)
        sigaction(FLAG_SIGNALS[i], &previous_flag[i], nullptr);
    for (size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &previous_crash[i], nullptr);
    crash_fd = -1;
    installed = false;
}

int signal_wake_fd() {
    return wake_pipe[0];
}

void drain_signal_wake_fd() {
    char buffer[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

int take_terminate_signal() {
    int sig = terminate_signal;
    terminate_signal = 0;
    return sig;
}

bool take_interrupt() {
    return take(interrupted);
}
bool take_stop() {
    return take(stopped);
}
bool take_continue() {
    return take(continued);
}
bool take_resize() {
    return take(resized);
}

void stop_process() {
    struct sigaction default_action {
    }, ours{};
    sigemptyset(&default_action.sa_mask);
    default_action.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &default_action, &ours);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    // A blocked SIGTSTP would only stay pending, and raise would return without stopping.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP); // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
}

void ignore_write_signals() {
    // These two are not in the saved tables, so remove_console_signals leaves them ignored.
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}
