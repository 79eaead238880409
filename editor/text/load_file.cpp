// Loading a file into a LineList: text lines or fixed-length binary records.
#include "editor/text/load_file.hpp"

// Not built yet: placeholders so that the editor links.

int16_t load_file(const char*, FileInfo*, int16_t&, int16_t) { return 0; }
void append_line(FileInfo*, LineNode*, LineNode*) {}
