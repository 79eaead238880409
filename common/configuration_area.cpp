// The configuration area: layout and shipped contents.
#include "common/configuration_area.hpp"

#include <cstddef>
#include <cstring>

const char* end_of_file_text(const ConfigurationArea& area) {
    static const char fallback[] = "<=======   End of File   =======>";
    auto offset = static_cast<uint16_t>(area.modes.EndOfFileText);
    if (offset >= sizeof area)
        return fallback;
    const char* base = reinterpret_cast<const char*>(&area);
    if (std::memchr(base + offset, 0, sizeof area - offset) == nullptr)
        return fallback;
    return base + offset;
}
