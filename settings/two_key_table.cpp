// Two-key bindings of the TwoKeyTable.
#include "settings/two_key_table.hpp"

// Keeps one binding per key pair by clearing before storing; first_key 0 marks a free entry.
int add_two_key(TwoKeyTable& table, int first, int second, int function) {
    for (TwoKeyEntry& entry : table.entry)
        if (entry.first_key == first && entry.second_key == second)
            entry = {0, 0, 0};
    // A second pass, so that an entry just cleared can be reused even in a full table.
    for (TwoKeyEntry& entry : table.entry)
        if (entry.first_key == 0) {
            entry = {static_cast<int16_t>(first), static_cast<int16_t>(second),
                     static_cast<int16_t>(function)};
            return 0;
        }
    return -1;
}
