// Emergency copies: on SIGHUP or SIGTERM every modified file is written beside itself.
#include "editor/files/emergency_save.hpp"

#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/write_lines.hpp"

#include <cstring>

namespace {
constexpr char EMERGENCY_EXTENSION[] = ".save";
constexpr char UNNAMED[] = "kwe"; // for a file that has no name yet

bool buffer_differs() {
    const EditorStatus& es = editor_status;
    const LineNode* node = es.buffer_node;
    int length = node->text == nullptr ? 0 : node->length;
    return length != es.buffer_length ||
           (length > 0 && std::memcmp(node->text, es.line_buffer, length) != 0);
}
} // namespace

// Shows nothing and asks nothing: the terminal is going away. The originals are never
// written; the line being edited is taken from the line buffer.
void emergency_save() {
    EditorStatus& es = editor_status;
    critical_error.failed = 0;
    for (FileInfo* file = es.file_list; file != nullptr; file = file->next) {
        bool editing = es.buffer_loaded == 1 && es.current_window != nullptr &&
                       es.current_window->file == file && buffer_differs();
        if (!file->modified && !editing)
            continue;
        const char* name = file->file_name[0] != '\0' ? file->file_name : UNNAMED;
        char copy[NAME_SIZE + sizeof EMERGENCY_EXTENSION];
        size_t n = std::strlen(name);
        std::memcpy(copy, name, n);
        std::memcpy(copy + n, EMERGENCY_EXTENSION, sizeof EMERGENCY_EXTENSION);
        const LineNode* buffered = editing ? es.buffer_node : nullptr;
        write_lines_from(copy, 0, file, 1, file->line_count, 0, buffered);
        critical_error.failed = 0;
    }
}
