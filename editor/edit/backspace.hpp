// BackSpace: deletes left of the cursor, un-indents, or joins the line to the one above.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t BackSpace(WindowInfo* window);
