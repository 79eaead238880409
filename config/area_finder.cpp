// Finding the configuration area in the bytes of a kwe executable.
#include "config/area_finder.hpp"

#include "common/configuration_area.hpp"

#include <cstring>
#include <string_view>

namespace {
bool markers_at(const uint8_t* bytes, std::size_t base) {
    for (const AreaMarker& marker : AREA_MARKERS)
        if (std::memcmp(bytes + base + marker.offset, marker.text.data(), marker.text.size()) != 0)
            return false;
    return true;
}
} // namespace

long find_area(const uint8_t* bytes, std::size_t size) {
    if (size < sizeof(ConfigurationArea) || size > MAX_EXECUTABLE_SIZE)
        return -1;
    // Search for the first marker, then check the others at their distances from it.
    const AreaMarker& first = AREA_MARKERS[0];
    std::string_view haystack(reinterpret_cast<const char*>(bytes), size);
    long found = -1;
    for (std::size_t at = haystack.find(first.text); at != std::string_view::npos;
         at = haystack.find(first.text, at + 1)) {
        if (at < first.offset)
            continue;
        std::size_t base = at - first.offset;
        if (base + sizeof(ConfigurationArea) > size)
            break;
        if (!markers_at(bytes, base))
            continue;
        if (found >= 0)
            return -1;
        found = static_cast<long>(base);
    }
    return found;
}
