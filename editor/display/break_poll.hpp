// The break key, as long commands see it.
#pragma once

// True once the user pressed the break key (or SIGINT came) since the loop last cleared
// EditorStatus control_break before this command. Cheap enough to call once per line.
bool break_pressed();
