// Device faults from the file services, answered through the critical-error dialog.
#include "editor/shell/critical_error_hook.hpp"

#include "editor/files/emergency_save.hpp"
#include "editor/input/critical_error_dialog.hpp"
#include "editor/state/critical_error.hpp"
#include "platform/console.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// Abort: no shutdown of the editor, but the terminal comes back, the copy being written
// goes (a file being written in place gets its old bytes back), and modified files get their
// emergency copies (a copy that fails is skipped: nothing asks any more), named on stderr.
[[noreturn]] void abort_program() {
    remove_temporary_files();
    emergency_save();
    set_console(nullptr);
    report_emergency_copies(stderr);
    std::fflush(nullptr);
    _exit(1);
}

int answer_device_fault(int error_number, int operation, const char* path) {
    remove_critical_error_hook(); // the dialog and an abort's copies never ask again
    if (path != nullptr && std::strcmp(path, PRINTER_NAME) == 0)
        describe_printer_fault(critical_error, error_number != ENXIO);
    else
        describe_device_fault(critical_error, error_number, operation, path);
    int answer = critical_error_dialog();
    if (answer == CRITICAL_ABORT)
        abort_program();
    install_critical_error_hook();
    critical_error.failed = answer == CRITICAL_RETRY ? 0 : -1;
    return answer;
}
} // namespace

void install_critical_error_hook() {
    set_device_fault_hook(answer_device_fault);
}

void remove_critical_error_hook() {
    set_device_fault_hook(nullptr);
}
