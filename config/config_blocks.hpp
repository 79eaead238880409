// The six blocks the configuration file reader works on, copied out of the executable.
#pragma once

#include "common/configuration_area.hpp"

struct ConfigBlocks {
    KeyTable keys;
    TwoKeyTable two_keys;
    MacroBuffer macros;
    ColorTable colors;
    ModeSettings modes;
    SortOrderTables sort_order;
};

// Reads, or writes back, the six blocks with the block access of exe_file(), in the order
// KeyTable, TwoKeyTable, MacroBuffer, ColorTable, ModeSettings, SortOrderTables.
void read_config_blocks(ConfigBlocks& blocks);
void write_config_blocks(const ConfigBlocks& blocks);
