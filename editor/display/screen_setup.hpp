// The screen part of start-up.
#pragma once

// The screen's rows and columns, from video memory: at start-up and after every resize.
void set_display_geometry();
// Geometry, adapter, colour set, cursor shapes, border.
void initialise_display();
