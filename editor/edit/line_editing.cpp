// Typing, and the commands that edit characters and lines.
#include "editor/edit/line_editing.hpp"

// Not built yet: placeholders so that the editor links.

int16_t type_character(WindowInfo*) {
    return 0;
}
int16_t line_break(WindowInfo*) {
    return 0;
}
int16_t BackSpace(WindowInfo*) {
    return 0;
}
int16_t delete_character(WindowInfo*) {
    return 0;
}
int16_t DeleteLine(WindowInfo*) {
    return 0;
}
int16_t DelEndOfLine(WindowInfo*) {
    return 0;
}
int16_t WordDelete(WindowInfo*) {
    return 0;
}
int16_t JoinLine(WindowInfo*) {
    return 0;
}
int16_t DuplicateLine(WindowInfo*) {
    return 0;
}
int16_t indent_for_new_line(LineNode*, int16_t) {
    return 0;
}
