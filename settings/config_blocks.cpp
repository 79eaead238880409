// The six blocks a configuration file sets, as one working copy.
#include "settings/config_blocks.hpp"

#include <cstring>

// Copies the six blocks between a ConfigurationArea and a ConfigBlocks, with one table of offsets
// and sizes driving both directions, so that reading and writing cover the same bytes.
#define BLOCK(offset, member)                                                                      \
    BlockPlace {                                                                                   \
        offset, offsetof(ConfigBlocks, member), sizeof(ConfigBlocks::member)                       \
    }
// Each size comes from the ConfigBlocks member, so that member must match the layout of the area's
// block at the given offset.
const BlockPlace CONFIG_BLOCK_PLACES[6] = {
    BLOCK(KEYS_OFFSET, keys),     BLOCK(TWO_KEYS_OFFSET, two_keys),
    BLOCK(MACROS_OFFSET, macros), BLOCK(COLORS_OFFSET, colors),
    BLOCK(MODES_OFFSET, modes),   BLOCK(SORT_ORDER_OFFSET, sort_order),
};
#undef BLOCK

// Raw byte copies: the blocks must stay trivially copyable.
void copy_blocks_from(const ConfigurationArea& area, ConfigBlocks& blocks) {
    for (const BlockPlace& block : CONFIG_BLOCK_PLACES)
        std::memcpy(reinterpret_cast<char*>(&blocks) + block.copy_offset,
                    reinterpret_cast<const char*>(&area) + block.area_offset, block.size);
}

void copy_blocks_to(const ConfigBlocks& blocks, ConfigurationArea& area) {
    for (const BlockPlace& block : CONFIG_BLOCK_PLACES)
        std::memcpy(reinterpret_cast<char*>(&area) + block.area_offset,
                    reinterpret_cast<const char*>(&blocks) + block.copy_offset, block.size);
}
