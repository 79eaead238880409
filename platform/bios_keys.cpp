// The BIOS reading a PC keyboard gives for each named key (provisional subset).
#include "platform/bios_keys.hpp"

namespace {
struct Named {
    std::string_view name;
    BiosReading reading;
};
constexpr Named NAMED[] = {
    {"enter", {0x0D, 0x1C, 0}}, {"esc", {0x1B, 0x01, 0}},  {"f1", {0, 0x3B, 0}},
    {"f3", {0, 0x3D, 0}},       {"up", {0xE0, 0x48, 0}},   {"down", {0xE0, 0x50, 0}},
    {"left", {0xE0, 0x4B, 0}},  {"right", {0xE0, 0x4D, 0}}, {"backspace", {0x08, 0x0E, 0}},
};
} // namespace

bool bios_reading_for_key_name(std::string_view name, BiosReading& reading) {
    for (const Named& n : NAMED)
        if (n.name == name) {
            reading = n.reading;
            return true;
        }
    return false;
}

BiosReading bios_reading_for_character(uint8_t c) { return {c, 0, 0}; }
