// Typing a character into the cursor line, in insert or overwrite mode.
#pragma once

#include <cstdint>

struct WindowInfo;

// Handlers that serve several commands tell them apart by EditorStatus command.
int16_t type_character(WindowInfo* window); // FunctionCode 0, the character in EditorStatus key
// The same with the text the key's reading carried (0 for none: the key's byte).
int16_t type_text(WindowInfo* window, char32_t text);

struct FileInfo;
// Whether file can take the key with that text (a code-page-437 file refuses a character the
// code page lacks), and the warning that refuses one.
bool can_type(const FileInfo* file, int16_t key, char32_t text);
void refuse_character(WindowInfo* window, char32_t text);
