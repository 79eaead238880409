// The configuration area: the byte layout both programs share inside the kwe executable.
#include "common/configuration_area.hpp"

#include <cstring>

const char* end_of_file_text(const ConfigurationArea& area) {
    // The word is kept as kwecfg found it; it is trusted only where it names a whole text.
    auto offset = static_cast<uint16_t>(area.modes.EndOfFileText);
    if (offset >= sizeof(ConfigurationArea))
        return DEFAULT_END_OF_FILE_TEXT;
    const char* text = reinterpret_cast<const char*>(&area) + offset;
    if (std::memchr(text, '\0', sizeof(ConfigurationArea) - offset) == nullptr)
        return DEFAULT_END_OF_FILE_TEXT;
    return text;
}
