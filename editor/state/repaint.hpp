// The repaint the floors below the screen ask for at once. The screen floor defines it.
#pragma once

struct WindowInfo;

// Paints the cursor line of window again in every visible window that shows it.
void repaint_line(WindowInfo* window);
