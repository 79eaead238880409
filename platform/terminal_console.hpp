// The terminal console: video memory shown on a real terminal, keys read from it.
#pragma once

#include "platform/console.hpp"

#include <memory>
#include <string>

// How keys beyond the legacy bytes are asked of the terminal.
enum class KeyboardProtocol {
    DETECT,            // the kitty protocol when the terminal answers for it, else modifyOtherKeys
    LEGACY,            // nothing asked: bytes as the terminal sends them by default
    MODIFY_OTHER_KEYS, // xterm's modifyOtherKeys level 2 (tmux: extended keys)
    KITTY,             // push the kitty keyboard flags without asking first
};

struct TerminalOptions {
    KeyboardProtocol keyboard = KeyboardProtocol::DETECT;
    int escape_timeout_ms = 50; // how long a lone ESC waits for the rest of a sequence
};

// True when standard input and output are a terminal of at least 80 x 25; else false with
// the message open_terminal_console would give. Touches nothing.
bool terminal_fits(std::string& error);

// Takes the terminal on standard input and output over: raw mode, alternate screen.
// Returns null with a one-line message in `error`, the terminal untouched, when standard
// input or output is no terminal or the terminal is smaller than 80 x 25.
// Destroying the console gives the terminal back as it was.
std::unique_ptr<Console> open_terminal_console(std::string& error,
                                               const TerminalOptions& options = {});
