// The help screen and the sign-on box.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t Help(WindowInfo* window);
void show_sign_on();
// The sign-on box stands until the first window is painted over it.
bool sign_on_shown();
void forget_sign_on();
