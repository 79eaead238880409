// DOS file attributes at the editor level: read and set, giving up after a critical error.
#pragma once

#include <cstdint>

// 0, a DOS error code, or -1 after a critical error (then nothing is asked of the system).
[[nodiscard]] int16_t get_attributes(const char* name, int16_t& attributes);
[[nodiscard]] int16_t set_attributes(const char* name, int16_t attributes);
