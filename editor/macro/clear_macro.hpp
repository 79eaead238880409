// Keystroke macros: emptying the store of recordings.
#pragma once

#include <cstdint>

struct WindowInfo;

// Frees every record, removes every macro and unbinds every PlayBack key. A recording in
// progress is ended first.
int16_t ClearMacro(WindowInfo* window);

// What replacing the store under the recorder and the player needs: the recording in
// progress is ended, and a playing macro stops at its next record.
void before_store_replaced();
