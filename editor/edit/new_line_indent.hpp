// The column at which a new line's text starts, after Rturn or a wrap.
#pragma once

#include <cstdint>

struct LineNode;

// The column at which a new line's text starts: under fixed margins (wrap mode 1) from the
// line above line, otherwise from line's own indentation; the line buffer counts instead
// whenever it is loaded.
int16_t indent_for_new_line(LineNode* line, int16_t wrap_mode);
