// The break key, as long commands see it.
#include "editor/display/break_poll.hpp"

#include "editor/state/editor_status.hpp"
#include "platform/console.hpp"

bool break_pressed() {
    if (console().poll_break())
        editor_status.control_break = 1;
    return editor_status.control_break != 0;
}

void take_break_key() {
    while (console().key_available())
        if (console().read_key().word() == 0)
            break;
}
