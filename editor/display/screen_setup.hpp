// The screen part of start-up.
#pragma once

// Geometry, adapter, colour set, cursor shapes, border.
void initialise_display();
