// The BIOS reading a PC keyboard gives for each named key and for each typed character.
// (Provisional: a few keys; the complete table comes with the name tables.)
#pragma once

#include "platform/bios_reading.hpp"

#include <string_view>

bool bios_reading_for_key_name(std::string_view name, BiosReading& reading);
BiosReading bios_reading_for_character(uint8_t c);
