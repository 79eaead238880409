// The break key, as long commands see it.
#include "editor/keyboard/break_poll.hpp"

#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"

#include <cstdint>
#include <ctime>

bool break_pressed() {
    // Reading the console is a system call: long loops ask at most every few milliseconds.
    static int64_t polled_ms = -1;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const int64_t ms = int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    if (polled_ms < 0 || ms - polled_ms >= 5 || ms < polled_ms) {
        polled_ms = ms;
        if (console().poll_break())
            editor_status.control_break = 1;
    }
    return editor_status.control_break != 0;
}

void take_break_key() {
    while (console().key_available())
        if (console().read_key().word() == 0)
            break;
}
