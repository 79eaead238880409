// The six blocks the configuration file reader works on.
#include "config/config_blocks.hpp"

#include "config/executable_image.hpp"

#include <cstddef>

namespace {
// Copies six blocks between the executable's configuration area and a ConfigBlocks, driven by one
// table. Each entry pairs a block's offset in the area with its member's offset and size, and both
// directions walk the same table, so a block listed there is read and written alike.
struct BlockPlace {
    std::size_t area_offset;
    std::size_t copy_offset; // in ConfigBlocks
    std::size_t size;
};

// Takes the copy's offset and size from the same member, so the two cannot disagree.
#define BLOCK(offset, member)                                                                      \
    BlockPlace {                                                                                   \
        offset, offsetof(ConfigBlocks, member), sizeof(ConfigBlocks::member)                       \
    }
constexpr BlockPlace BLOCKS[] = {
    BLOCK(KEYS_OFFSET, keys),     BLOCK(TWO_KEYS_OFFSET, two_keys),
    BLOCK(MACROS_OFFSET, macros), BLOCK(COLORS_OFFSET, colors),
    BLOCK(MODES_OFFSET, modes),   BLOCK(SORT_ORDER_OFFSET, sort_order),
};
#undef BLOCK
} // namespace

void read_config_blocks(ConfigBlocks& blocks) {
    for (const BlockPlace& block : BLOCKS)
        read_block(block.area_offset, reinterpret_cast<char*>(&blocks) + block.copy_offset,
                   block.size);
}

void write_config_blocks(const ConfigBlocks& blocks) {
    for (const BlockPlace& block : BLOCKS)
        write_block(block.area_offset, reinterpret_cast<const char*>(&blocks) + block.copy_offset,
                    block.size);
}
