// Two-key bindings of the TwoKeyTable.
#pragma once

#include "common/configuration_area.hpp"

// Clears every entry of the same two keys, then stores the binding in the first empty entry
// (first_key 0). 0, or -1 when no entry is empty.
int add_two_key(TwoKeyTable& table, int first, int second, int function);
