// Fuzz target: any bytes as a key script must parse or fail cleanly.
#include "platform/key_script.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BiosReading> keys;
    std::string error;
    parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size), keys, error);
    return 0;
}
