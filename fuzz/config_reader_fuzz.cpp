// Fuzz target: any bytes as a configuration file, read three ways. By kwecfg over the shipped
// area through the block access of an executable image: the MacroBuffer's chains must stay
// sound, the free count right, and nothing outside the six blocks may change; the blocks
// written as a file must read back with no message, as they were unless the writer said what
// it left out. And by kwe at start-up, as the user's settings file over the live area, with
// the macro keys bound after it.
#include "common/macro_store.hpp"
#include "common/shipped_configuration.hpp"
#include "config/config_file_reader.hpp"
#include "config/executable_image.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/shell/user_settings.hpp"
#include "editor/state/configuration.hpp"
#include "settings/config_text.hpp"
#include "settings/config_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
const ConfigurationArea SHIPPED = shipped_configuration();
constexpr ConfigBlocks SHIPPED_BLOCKS = blocks_of(shipped_configuration());

std::string temporary(const std::string& bytes) {
    char path[] = "/tmp/kwe-config-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    close(fd);
    return path;
}

// A stand-in executable with the area between other bytes, written once.
const char* executable_path() {
    static std::string path;
    if (path.empty()) {
        path = temporary(std::string(100, 'x') +
                         std::string(reinterpret_cast<const char*>(&SHIPPED), sizeof SHIPPED) +
                         std::string(100, 'y'));
        std::atexit([] { unlink(path.c_str()); });
    }
    return path.c_str();
}

std::FILE* no_messages() {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    return sink;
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

// The gaps between the blocks, everything from the mark on, and the markers stay as shipped.
void check_outside_the_blocks(const ConfigurationArea& area) {
    if (!same_outside(offsetof(ConfigurationArea, dispatch_gap), MACROS_OFFSET, area) ||
        !same_outside(offsetof(ConfigurationArea, gap_after_macros), KEYS_OFFSET, area) ||
        !same_outside(END_OF_FILE_TEXT_OFFSET, sizeof area, area))
        std::abort();
    for (const AreaMarker& marker : AREA_MARKERS)
        if (std::memcmp(reinterpret_cast<const char*>(&area) + marker.offset, marker.text.data(),
                        marker.text.size()) != 0)
            std::abort();
}

// The blocks written as a file and read back over the shipped ones.
void check_written_file(const ConfigBlocks& blocks) {
    ConfigFile file = write_configuration(blocks, SHIPPED_BLOCKS);
    static ConfigReader back;
    back.blocks = SHIPPED_BLOCKS;
    start_config_pass(back);
    back.report_limit = 0;
    if (!read_configuration_text(back, file.text) || back.reports != 0)
        std::abort(); // a line the writer wrote was refused
    if (file.lost.empty() && std::memcmp(&back.blocks, &blocks, sizeof blocks) != 0)
        std::abort(); // something went missing without a word
}

void read_as_kwecfg(const uint8_t* data, size_t size) {
    if (exe_file().open(executable_path()) != ImageOpen::OK)
        std::abort();
    static ConfigReader reader;
    read_config_blocks(reader.blocks);
    start_config_pass(reader);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return;
    bool utf8 = scan_config_text(file).utf8;
    std::rewind(file);
    read_configuration_lines(reader, file, utf8);
    std::fclose(file);
    write_config_blocks(reader.blocks);

    check_chains(reader.blocks.macros);
    if (reader.strokes_free != count_free_records(reader.blocks.macros))
        std::abort();
    static ConfigurationArea area;
    read_block(0, &area, sizeof area);
    check_outside_the_blocks(area);
    check_written_file(reader.blocks);
}

void read_as_kwe(const uint8_t* data, size_t size) {
    static std::string path;
    if (path.empty()) {
        path = temporary("");
        std::atexit([] { unlink(path.c_str()); });
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    configuration = SHIPPED;
    read_user_settings({UserSettings::Source::NAMED, path}, no_messages());
    check_chains(macro_buffer);
    check_outside_the_blocks(configuration);
    bind_macro_keys();
    for (int key = 0; key < KEY_TABLE_ENTRIES; ++key)
        if (key_table.function[key] == PLAY_BACK && macro_buffer.first_stroke[key] == NO_MACRO)
            std::abort(); // a key that plays nothing
    show_settings(no_messages());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_as_kwecfg(data, size);
    read_as_kwe(data, size);
    return 0;
}
