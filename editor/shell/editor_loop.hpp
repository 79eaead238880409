// Start-up, the editor loop, synchronised replay and shutdown.
#pragma once

#include <string>

struct WindowInfo;

void initialise_editor();
// Opens the first file(s) and runs until stop is 1.
void editor_loop();
void terminate_editor();
void sync_windows(WindowInfo* window);

// Empty after a good start; otherwise why the start failed (printed once the screen is
// restored). A start cancelled at the file-name prompt is not a failure.
const std::string& start_failure();
