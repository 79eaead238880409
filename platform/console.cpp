// The console in use, chosen at start-up.
#include "platform/console.hpp"

#include "platform/screen.hpp"

#include <cstdlib>

namespace {
// Keeps the one console backend and three callbacks for the whole process and hands calls on to
// whichever is set. set_console must come before the first console() call, which aborts without a
// backend. An unset callback is skipped, except that a resize then goes straight to video memory.
std::unique_ptr<Console> current;
void (*terminate_handler)() = nullptr;
void (*terminate_report)() = nullptr;
void (*resize_handler)(int, int) = nullptr;
} // namespace

Console& console() {
    if (!current)
        std::abort(); // a program must choose its console before it reads a key
    return *current;
}

void set_console(std::unique_ptr<Console> backend) {
    // The previous backend is destroyed here, so a reference taken earlier from console() dangles
    // afterwards.
    current = std::move(backend);
}

void set_terminate_handler(void (*handler)()) {
    terminate_handler = handler;
}

void run_terminate_handler() {
    if (terminate_handler != nullptr)
        terminate_handler();
}

void set_terminate_report(void (*report)()) {
    terminate_report = report;
}

void run_terminate_report() {
    if (terminate_report != nullptr)
        terminate_report();
}

void set_resize_handler(void (*handler)(int rows, int columns)) {
    resize_handler = handler;
}

void run_resize_handler(int rows, int columns) {
    if (resize_handler != nullptr)
        resize_handler(rows, columns);
    else
        video_memory().resize(rows, columns);
}
