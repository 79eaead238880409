// Menu choice 3: a help file of up to 25 lines becomes the editor's HelpImage.
#pragma once

#include "common/configuration_area.hpp"

#include <cstdio>

// Reads the help lines of file as text (CR LF as LF, a last Ctrl-Z dropped) in pieces of at most
// 99 characters, each piece one line, into lines: a line's characters up to its break, at
// most 80, NUL-padded. Stops after HELP_LINES; returns the count read.
int read_help_lines(std::FILE* file, char (&lines)[HELP_LINES][HELP_LINE_SIZE]);

void install_help_screen();
