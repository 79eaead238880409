// The six blocks a configuration file sets, as one working copy.
#pragma once

#include "common/configuration_area.hpp"

#include <cstddef>

struct ConfigBlocks {
    KeyTable keys;
    TwoKeyTable two_keys;
    MacroBuffer macros;
    ColorTable colors;
    ModeSettings modes;
    SortOrderTables sort_order;
};

// Where a block stands in the configuration area and in ConfigBlocks.
struct BlockPlace {
    std::size_t area_offset;
    std::size_t copy_offset;
    std::size_t size;
};

// The six blocks in the order they are read and written: KeyTable, TwoKeyTable, MacroBuffer,
// ColorTable, ModeSettings, SortOrderTables.
extern const BlockPlace CONFIG_BLOCK_PLACES[6];

// The six blocks copied out of an area, or into it; nothing else of the area is touched.
void copy_blocks_from(const ConfigurationArea& area, ConfigBlocks& blocks);
void copy_blocks_to(const ConfigBlocks& blocks, ConfigurationArea& area);
