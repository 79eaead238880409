// Opening files: creating the FileInfo, the first window, wild-card arguments.
#include "editor/text/open_file.hpp"

// Not built yet: placeholders so that the editor links.

int16_t create_file(const char*, int16_t, int16_t) { return 0; }
int16_t open_file(const char*, int16_t, int16_t, int16_t) { return 0; }
int16_t file_exists(const char*) { return 0; }
int16_t EditFile(WindowInfo*) { return 0; }
int16_t EditNextFile(WindowInfo*) { return 0; }
