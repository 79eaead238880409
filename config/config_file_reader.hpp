// Menu choice 6: reads a configuration file into the executable's six configuration blocks.
#pragma once

#include "settings/config_reader_state.hpp"

#include <cstddef>

// Reads, or writes back, the six blocks with the block access of exe_file(), in the order
// KeyTable, TwoKeyTable, MacroBuffer, ColorTable, ModeSettings, SortOrderTables.
void read_config_blocks(ConfigBlocks& blocks);
void write_config_blocks(const ConfigBlocks& blocks);

// The reader's text on the teletype, a line feed as CR LF.
void print_to_teletype(const char* text, std::size_t length);

// Asks for the file's name, applies it line by line and commits the blocks. Only a regular
// file is read; a read error ends the pass without a commit. A file that is UTF-8 is read as
// UTF-8, any other as bytes of code page 437.
void read_configuration_file();
