// The console: where key readings come from and where the screen is shown.
#pragma once

#include "platform/bios_reading.hpp"

#include <memory>
#include <string>

class Console {
public:
    virtual ~Console() = default;

    // INT 16h function 11h: a key is waiting. Never blocks.
    virtual bool key_available() = 0;
    // INT 16h function 10h: waits for a key and removes it. Shows the screen first.
    virtual BiosReading read_key() = 0;
    // INT 16h function 12h: the shift state of the last key read.
    virtual uint8_t shift_state() = 0;
    // Makes the terminal show what video memory holds now.
    virtual void flush() = 0;
    // True for a colour display, false for a monochrome one.
    virtual bool colour_display() const = 0;
    // Called by long commands: true once the break key was pressed (SIGINT, Ctrl+Break).
    virtual bool poll_break() = 0;
    // The bytes the last key read arrived as, for showing what a terminal sends; empty
    // where keys do not come from bytes.
    virtual std::string last_key_bytes() const { return {}; }
    // The attribute whose background fills a terminal's cells beyond the screen.
    virtual void set_margin_attribute(uint8_t) {}
    // The terminal confirmed a keyboard protocol that tells Ctrl+I, Ctrl+M, Ctrl+H and
    // Ctrl+[ apart from Tab, Enter, Backspace and Esc.
    virtual bool keys_told_apart() const { return false; }
    // The last key read was pasted text (a bracketed paste), not a key pressed.
    virtual bool last_key_pasted() const { return false; }
    // The next key is pasted text; waits briefly while a paste is still arriving. Never
    // blocks for long.
    virtual bool pasted_key_next() { return false; }
};

Console& console();
void set_console(std::unique_ptr<Console> backend);

// The screen follows the terminal: when it changed size, the console calls this handler while
// it waits for a key (never in the middle of a command), with the screen's new size. The
// handler gives video memory that size (Screen::resize) and paints it again. Without a
// handler the console resizes video memory itself.
void set_resize_handler(void (*handler)(int rows, int columns));
// For console backends: runs the handler set above, or resizes video memory.
void run_resize_handler(int rows, int columns);

// SIGHUP and SIGTERM only raise a flag; the console notices it while waiting for a key and
// calls this handler (outside the signal) before it restores the terminal and exits.
void set_terminate_handler(void (*handler)());
// For console backends: runs the handler set above, if any.
void run_terminate_handler();
// Called after the handler, once the terminal is given back: for what the handler has to tell.
void set_terminate_report(void (*report)());
void run_terminate_report();
