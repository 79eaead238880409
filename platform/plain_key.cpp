// The plain keyboard read of kwecfg's screens.
#include "platform/plain_key.hpp"

#include "platform/console.hpp"

#include <unistd.h>

int read_key() {
    BiosReading reading = console().read_key();
    if (reading.character == 0 && reading.scan == 0) {
        // The break reading (SIGINT, Ctrl+Break): give the terminal back and end.
        run_terminate_handler();
        set_console(nullptr);
        _exit(130);
    }
    if (reading.character == 0 || (reading.character == GREY_KEY_PREFIX && reading.scan != 0))
        return 256 + reading.scan;
    return reading.character;
}
