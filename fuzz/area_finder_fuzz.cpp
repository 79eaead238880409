// Fuzz target: the area finder on arbitrary files, alone and with a real area spliced in.
// A base it reports has every marker at its place, and no other base has.
#include "common/configuration_area.hpp"
#include "common/shipped_configuration.hpp"
#include "config/area_finder.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const ConfigurationArea SHIPPED = shipped_configuration();

bool markers_at(const std::vector<uint8_t>& bytes, std::size_t base) {
    if (base + sizeof(ConfigurationArea) > bytes.size())
        return false;
    for (const AreaMarker& m : AREA_MARKERS)
        if (std::memcmp(bytes.data() + base + m.offset, m.text.data(), m.text.size()) != 0)
            return false;
    return true;
}

void check(const std::vector<uint8_t>& bytes) {
    long found = find_area(bytes.data(), bytes.size());
    int count = 0;
    long only = -1;
    for (std::size_t base = 0; base + sizeof(ConfigurationArea) <= bytes.size(); ++base)
        if (markers_at(bytes, base)) {
            ++count;
            only = static_cast<long>(base);
        }
    if (found != (count == 1 ? only : -1))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    check(bytes);
    // The input's first byte picks where a whole area goes; the rest may damage or repeat it.
    std::size_t at = size > 0 ? data[0] % (size + 1) : 0;
    const auto* area = reinterpret_cast<const uint8_t*>(&SHIPPED);
    bytes.insert(bytes.begin() + static_cast<long>(at), area, area + sizeof SHIPPED);
    check(bytes);
    return 0;
}
