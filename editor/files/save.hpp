// Save, SaveAs and File: writing a file under its own name or another, and closing after.
#pragma once

#include <cstdint>

struct WindowInfo;

int16_t File(WindowInfo* window);
int16_t Save(WindowInfo* window);
int16_t SaveAs(WindowInfo* window);
