// The console in use, chosen at start-up.
#include "platform/console.hpp"

#include <cstdlib>

namespace {
std::unique_ptr<Console> current;
void (*terminate_handler)() = nullptr;
void (*terminate_report)() = nullptr;
} // namespace

Console& console() {
    if (!current)
        std::abort(); // a program must choose its console before it reads a key
    return *current;
}

void set_console(std::unique_ptr<Console> backend) {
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
