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
    // 0 x 0: video memory takes the terminal's size, from 40 x 12 up, at the start and after
    // every resize (the resize handler, console.hpp). Otherwise it keeps this size, drawn at
    // the terminal's top left or, when centred, in its middle, and the rest is cleared.
    int rows = 0;
    int columns = 0;
    bool centred = false;
    bool fold_last_row = false; // see TerminalOutput::set_fold_last_row
    // The terminal's least size (0: the screen's; 40 x 12 when the screen follows it). Below
    // it a notice replaces the screen and keys are dropped until it grows.
    int minimum_rows = 0;
    int minimum_columns = 0;
    // A terminal below the least size: false refuses to start, true starts with the notice.
    bool start_small = false;
};

// True when standard input and output are a terminal of at least the least size the options
// give (any size with start_small); else false with the message open_terminal_console would
// give. Touches nothing.
bool terminal_fits(std::string& error, const TerminalOptions& options = {});

// Takes the terminal on standard input and output over: raw mode, alternate screen, and
// video memory sized as the options say. Returns null with a one-line message in `error`,
// the terminal untouched, when standard input or output is no terminal or the terminal is
// too small (terminal_fits). Destroying the console gives the terminal back as it was.
std::unique_ptr<Console> open_terminal_console(std::string& error,
                                               const TerminalOptions& options = {});
