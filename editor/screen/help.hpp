// The help screen and the sign-on box.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t Help(WindowInfo* window);
void show_sign_on();
