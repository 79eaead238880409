// Writing the cursor line back: the line buffer, tabs compressed, stored in the cursor line.
#include "editor/text/line_store.hpp"
#include "editor/state/records.hpp"

#include "editor/text/line_buffer.hpp"
#include "editor/text/tab_expand.hpp"

int16_t write_back(WindowInfo* window) {
    compress_line_buffer();
    return store_line(window->current_line, window, 1);
}
