// The invariants of the text model, checked after every step of the randomized tests.
#pragma once

#include <string>

// Every open file's line list is well linked, ends with its sentinel and holds line_count
// lines of at most the maximum length; its undo stack is well linked and holds undo_count
// entries; the line buffer, when loaded, holds the current window's line within its limit.
// On failure, problem says what is wrong.
bool check_text_invariants(std::string& problem);
