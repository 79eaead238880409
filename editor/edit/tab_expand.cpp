// Tab expansion and compression of lines, and conversion between columns and indexes.
#include "editor/edit/tab_expand.hpp"

// Not built yet: placeholders so that the editor links.

TextSpan expanded_copy(const char*, int) {
    return {nullptr, 0};
}
TextSpan compress_tabs(const char*, int) {
    return {nullptr, 0};
}
void expand_line_buffer() {}
void compress_line_buffer() {}
int16_t column_of_index(const char*, int) {
    return 0;
}
int16_t index_of_column(const char*, int, int) {
    return 0;
}
