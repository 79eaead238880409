// Keys for unit tests: a console that hands out a fixed list of KeyCodes, then Esc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// From now on get_key returns these KeyCodes in turn, and Esc (258) once they are used up.
void script_keys(std::vector<int16_t> keycodes);
// How many of the scripted keys have not been read yet.
size_t scripted_keys_left();
