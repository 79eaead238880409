// One line of a configuration file: a key, two-key, colour or mode line, or a comment.
#pragma once

#include "settings/config_reader_state.hpp"

// Applies the NUL-terminated line (its line feed included, when it has one) to the reader's
// blocks, reporting what it cannot take. Lines whose first token is empty, one character
// long or starts with ';' are comments.
void parse_configuration_line(ConfigReader& reader, const char* line);
