// Fuzz target: any bytes as a configuration file, read over the shipped area through the
// block access of an executable image. The MacroBuffer's chains must stay sound, the free
// count right, and nothing outside the six blocks may change.
#include "common/macro_store.hpp"
#include "common/shipped_configuration.hpp"
#include "config/config_file_reader.hpp"
#include "settings/config_text.hpp"
#include "config/executable_image.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
void no_print(const char*, std::size_t) {}

const ConfigurationArea SHIPPED = shipped_configuration();

// A stand-in executable with the area between other bytes, written once.
const char* executable_path() {
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/kwecfg-fuzz-XXXXXX";
        int fd = mkstemp(name);
        std::string bytes = std::string(100, 'x') +
                            std::string(reinterpret_cast<const char*>(&SHIPPED), sizeof SHIPPED) +
                            std::string(100, 'y');
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        close(fd);
        path = name;
        std::atexit([] { unlink(path.c_str()); });
    }
    return path.c_str();
}

void check_chains(const MacroBuffer& macros) {
    static bool owned[MACRO_STROKES];
    std::memset(owned, 0, sizeof owned);
    for (int key = 0; key < MACRO_KEYS; ++key) {
        int record = macros.first_stroke[key];
        if (record == NO_MACRO)
            continue;
        for (int steps = 0;; ++steps) {
            if (!is_record(record) || steps >= MACRO_STROKES || owned[record] ||
                macros.stroke[record].next == NO_MACRO)
                std::abort(); // out of range, a loop, a shared or a free record
            owned[record] = true;
            if (macros.stroke[record].next == END_OF_CHAIN)
                break;
            record = macros.stroke[record].next;
        }
    }
}

bool same_outside(std::size_t from, std::size_t to, const ConfigurationArea& area) {
    const auto* a = reinterpret_cast<const uint8_t*>(&area);
    const auto* b = reinterpret_cast<const uint8_t*>(&SHIPPED);
    return std::memcmp(a + from, b + from, to - from) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (exe_file().open(executable_path()) != ImageOpen::OK)
        std::abort();
    static ConfigReader reader;
    reader.print = no_print;
    read_config_blocks(reader.blocks);
    start_config_pass(reader);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    read_configuration_lines(reader, file);
    std::fclose(file);
    write_config_blocks(reader.blocks);

    check_chains(reader.blocks.macros);
    if (reader.strokes_free != count_free_records(reader.blocks.macros))
        std::abort();
    static ConfigurationArea area;
    read_block(0, &area, sizeof area);
    // The gaps between the blocks and everything from the mark on stay as shipped.
    if (!same_outside(offsetof(ConfigurationArea, dispatch_gap), MACROS_OFFSET, area) ||
        !same_outside(offsetof(ConfigurationArea, gap_after_macros), KEYS_OFFSET, area) ||
        !same_outside(END_OF_FILE_TEXT_OFFSET, sizeof area, area))
        std::abort();
    for (const AreaMarker& marker : AREA_MARKERS)
        if (std::memcmp(reinterpret_cast<const char*>(&area) + marker.offset, marker.text.data(),
                        marker.text.size()) != 0)
            std::abort();
    return 0;
}
