// The mode toggles: editor-wide switches, each with its status-line readout.
#pragma once

#include <cstdint>

// Declares the mode commands under one signature, though most ignore the window: ToggleCRLF needs
// it to find the file, ToggleTabInflate to write the loaded line back before the mode changes.
struct WindowInfo;

int16_t ToggleOverWrite(WindowInfo* window);
int16_t ToggleSmartTabs(WindowInfo* window);
int16_t ToggleIndent(WindowInfo* window);
int16_t ToggleWordWrap(WindowInfo* window);
int16_t ToggleCRLF(WindowInfo* window);
int16_t ToggleTrailing(WindowInfo* window);
int16_t ToggleZ(WindowInfo* window);
int16_t ToggleEol(WindowInfo* window);
int16_t ToggleSync(WindowInfo* window);
int16_t ToggleRuler(WindowInfo* window);
int16_t ToggleTabInflate(WindowInfo* window);
