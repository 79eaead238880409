// Typing, and the commands that edit characters and lines.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;


// Handlers that serve several commands tell them apart by EditorStatus command.
int16_t type_character(WindowInfo* window); // FunctionCode 0, the character in EditorStatus key
int16_t line_break(WindowInfo* window);     // Rturn, AddLine, SplitLine (and WRAP_SPLIT)
int16_t BackSpace(WindowInfo* window);
int16_t delete_character(WindowInfo* window); // DeleteChar, StreamDeleteChar
int16_t DeleteLine(WindowInfo* window);
int16_t DelEndOfLine(WindowInfo* window);
int16_t WordDelete(WindowInfo* window);
int16_t JoinLine(WindowInfo* window);
int16_t DuplicateLine(WindowInfo* window);

// The column at which a new line's text starts: under fixed margins (wrap mode 1) from the
// line above line, otherwise from line's own indentation; the line buffer counts instead
// whenever it is loaded.
int16_t indent_for_new_line(LineNode* line, int16_t wrap_mode);
