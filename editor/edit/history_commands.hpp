// Undo and Redo: the steps of a file's history, taken back and done again.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t Undo(WindowInfo* window);
int16_t Redo(WindowInfo* window);
