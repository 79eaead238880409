// ParenBalance: the cursor to the bracket that balances the one under it.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t ParenBalance(WindowInfo* window);
