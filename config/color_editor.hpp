// Menu choice 1: the fourteen colours of the display's ColorTable set, edited on a sample
// screen above a chart of the 128 attributes.
#pragma once

#include <cstdint>

// The changes of a colour value by the editor's keys; overscan is the border field, whose
// value is a colour 0..15 and which PgUp and PgDn leave alone.
int color_step_right(int value, bool overscan);
int color_step_left(int value, bool overscan);
int color_step_pgdn(int value, bool overscan);
int color_step_pgup(int value, bool overscan);

void change_colors();
