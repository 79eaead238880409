// LeftJustify, RightJustify and CenterJustify: one line's text moved against the left
// margin, against the right margin, or to the middle between them.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t LeftJustify(WindowInfo* window);
int16_t RightJustify(WindowInfo* window);
int16_t CenterJustify(WindowInfo* window);
