// Finding the configuration area in the bytes of a kwe executable.
#pragma once

#include <cstddef>
#include <cstdint>

// Files larger than this are not taken for a kwe executable.
constexpr std::size_t MAX_EXECUTABLE_SIZE = std::size_t{1} << 28;

// The offset of the configuration area: the one position where all the area's markers and
// its mark (NULs included) stand at their offsets and the whole area fits. -1 when there is
// no such position, or more than one.
long find_area(const uint8_t* bytes, std::size_t size);
