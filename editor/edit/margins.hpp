// The margin prompts: left, paragraph and right margin, with right-margin justification.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t SetLeftMargin(WindowInfo* window);
int16_t SetParagraphMargin(WindowInfo* window);
int16_t SetRightMargin(WindowInfo* window);
