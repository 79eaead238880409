// Mode lines of a configuration file: the default modes and the two sort-order tables.
#pragma once

#include "common/names.hpp"
#include "settings/config_reader_state.hpp"

#include <string_view>

// The text printed before " line = ..." when a mode's value is refused; empty for the two
// sort-order keywords, which refuse nothing.
const char* mode_error_text(ModeKeyword keyword);

// Applies "keyword value" (value present and not a comment) to the reader's blocks, or
// reports the refused value.
void read_mode_line(ConfigReader& reader, ModeKeyword keyword, std::string_view value);

// Sets a sort-order table from a string: identity (CaseIgnore: 'A'..'Z' as 'a'..'z'), then
// the string's characters from byte 33 up to byte 255.
void set_sort_order(uint8_t (&table)[256], bool ignore_case, std::string_view text);
