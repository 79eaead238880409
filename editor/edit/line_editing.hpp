// Typing, and the commands that edit characters and lines.
#pragma once

#include <cstdint>

struct LineNode;
struct WindowInfo;

// The internal command code of a split that skips the binary-file test (used by word wrap).
constexpr int16_t WRAP_SPLIT = 135;

int16_t type_character(WindowInfo* window); // FunctionCode 0
int16_t line_break(WindowInfo* window);     // Rturn, AddLine, SplitLine (and WRAP_SPLIT)
int16_t BackSpace(WindowInfo* window);
int16_t delete_character(WindowInfo* window); // DeleteChar, StreamDeleteChar
int16_t DeleteLine(WindowInfo* window);
int16_t DelEndOfLine(WindowInfo* window);
int16_t WordDelete(WindowInfo* window);
int16_t JoinLine(WindowInfo* window);
int16_t DuplicateLine(WindowInfo* window);

int16_t indent_for_new_line(LineNode* line, int16_t wrap_mode);
