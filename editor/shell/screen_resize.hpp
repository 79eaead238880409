// The screen following the terminal: a resize fits the windows to it and paints it again.
#pragma once

// Installs the console's resize handler and the whole-screen repaint of the layers.
void install_screen_resize();
// The whole screen painted again as it stands: the windows and the status line (or the
// sign-on box before the first window), then whatever stands over them.
void repaint_whole_screen();
// The console's resize handler: video memory takes the new size, the windows are fitted to
// it and everything is painted again.
void resize_screen(int rows, int columns);
