// The break key, as long commands see it.
#pragma once

// True once the user pressed the break key (or SIGINT came) since the loop last cleared
// EditorStatus control_break before this command. Cheap enough to call once per line.
bool break_pressed();
// After a stop by the break key: drops the keys typed ahead up to the 0000h reading the break
// left in the key buffer, so that the next question waits for a key pressed after it.
void take_break_key();
