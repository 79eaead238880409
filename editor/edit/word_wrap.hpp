// Word wrap while typing, and paragraph formatting.
#pragma once

#include <cstdint>

struct WindowInfo;

// Breaks the cursor line at the right margin after a typed character.
void word_wrap_step(WindowInfo* window);
