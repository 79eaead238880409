// Pasted text: inserted as it came, as one run, never read as commands.
#pragma once

#include <cstdint>

struct WindowInfo;

// Inserts the pasted key in EditorStatus key and every pasted key that follows it: line breaks
// split the line without indentation, a tab is the tab character, any other key its
// character as typing takes it; in insert mode, with word wrap off. A code-page-437 file that
// lacks one of the characters takes none of the text, with one warning. 0, or -1 when the text did
// not fit (the rest of the paste is then dropped: the warning said so).
int16_t paste_text(WindowInfo* window);
