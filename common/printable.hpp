// Text from outside (file names, arguments) made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

// The text with every control byte written as \xHH, so that a name cannot send the terminal
// an escape sequence.
std::string printable(std::string_view text);
