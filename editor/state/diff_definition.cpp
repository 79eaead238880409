// The diff definition: the two windows a window diff compares, its options and positions.
#include "editor/state/diff_definition.hpp"

DiffDefinition diff_definition;

void forget_diff_window(const WindowInfo* window) {
    DiffDefinition& d = diff_definition;
    if (d.first_window == window || d.second_window == window) {
        d.defined = 0;
        d.first_window = nullptr;
        d.second_window = nullptr;
    }
}
