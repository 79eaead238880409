// The window invariants: the visible windows tile the text area, and every window's cursor
// stands on its line inside its area.
#pragma once

#include <string>

// True when they hold; otherwise false with the first broken one described in problem.
// Walks every file to each window's line: meant for tests and fuzzing, not for the editor.
bool check_window_invariants(std::string& problem);
