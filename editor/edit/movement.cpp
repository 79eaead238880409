// Cursor movement and scrolling commands.
#include "editor/edit/movement.hpp"

// Not built yet: placeholders so that the editor links.

int16_t line_down_step(WindowInfo*) { return 0; }
// No body reads its window, so the cursor and the view stay as they were and the pointer is never
// dereferenced. The parameters stay unnamed because nothing uses them, which avoids
// unused-parameter warnings.
int16_t NextLine(WindowInfo*) { return 0; }
int16_t BegNextLine(WindowInfo*) { return 0; }
// 0 is the status with which commands such as ScrollDnLine report success, with -1 for a refusal,
// so a caller goes on as after a completed move.
int16_t LineDown(WindowInfo*) { return 0; }
int16_t LineUp(WindowInfo*) { return 0; }
int16_t CharRight(WindowInfo*) { return 0; }
int16_t CharLeft(WindowInfo*) { return 0; }
int16_t PanRight(WindowInfo*) { return 0; }
int16_t PanLeft(WindowInfo*) { return 0; }
int16_t WordRight(WindowInfo*) { return 0; }
int16_t WordLeft(WindowInfo*) { return 0; }
int16_t ScreenDown(WindowInfo*) { return 0; }
int16_t ScreenUp(WindowInfo*) { return 0; }
int16_t EndOfFile(WindowInfo*) { return 0; }
int16_t TopOfFile(WindowInfo*) { return 0; }
int16_t BotOfScreen(WindowInfo*) { return 0; }
int16_t TopOfScreen(WindowInfo*) { return 0; }
int16_t EndOfLine(WindowInfo*) { return 0; }
int16_t BegOfLine(WindowInfo*) { return 0; }
int16_t JumpToLine(WindowInfo*) { return 0; }
int16_t center_window(WindowInfo*) { return 0; }
int16_t HorizontalScreenRight(WindowInfo*) { return 0; }
int16_t HorizontalScreenLeft(WindowInfo*) { return 0; }
int16_t ScrollDnLine(WindowInfo*) { return 0; }
int16_t ScrollUpLine(WindowInfo*) { return 0; }
int16_t PanUp(WindowInfo*) { return 0; }
int16_t PanDn(WindowInfo*) { return 0; }
