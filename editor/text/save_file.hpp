// Saving a file under a name, with its messages, and the write-protection question.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t save_to_name(WindowInfo* window, const char* name);
int16_t confirm_read_only(const char* name, int row);
