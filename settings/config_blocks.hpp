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

// The six blocks of an area, for a constant: a copy of a whole area in a kwe executable would
// be a second configuration area there, and kwecfg refuses a file with two.
constexpr ConfigBlocks blocks_of(const ConfigurationArea& area) {
    ConfigBlocks blocks{};
    blocks.keys = area.keys;
    blocks.two_keys = area.two_keys;
    blocks.macros = area.macros;
    blocks.colors = area.colors;
    blocks.modes = area.modes;
    blocks.sort_order = area.sort_order;
    return blocks;
}

// The six blocks copied out of an area, or into it; nothing else of the area is touched.
void copy_blocks_from(const ConfigurationArea& area, ConfigBlocks& blocks);
void copy_blocks_to(const ConfigBlocks& blocks, ConfigurationArea& area);
