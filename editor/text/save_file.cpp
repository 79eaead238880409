// Saving a file under a name, with its messages, and the write-protection question.
#include "editor/text/save_file.hpp"

#include "editor/text/write_lines.hpp"

#include "editor/display/prompt.hpp"
#include "editor/display/video.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_attributes.hpp"
#include "platform/files.hpp"

namespace {
constexpr size_t MESSAGE_SIZE = NAME_SIZE + 64;
} // namespace

int16_t save_to_name(WindowInfo* window, const char* name) {
    FileInfo* file = window->file;
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char message[MESSAGE_SIZE];
    concat3(message, sizeof message, "Saving '", name, "'");
    show_text(message, row);
    int16_t result = write_lines(name, 0, file, 1, file->line_count, 0);
    if (result != 0 && critical_error.failed != -1) {
        int16_t attributes = 0;
        if (get_attributes(name, attributes) == 0 && (attributes & ATTR_READ_ONLY))
            // The system's own text exactly as written (two spaces after "file"): do not fix.
            concat3(message, sizeof message, "file  '", name, "' is Read Only");
        else
            concat3(message, sizeof message, "cannot write to '", name, "'");
        warning(row, message);
    }
    restore_row(0, row, saved);
    return result;
}

int16_t confirm_read_only(const char* name, int row) {
    int16_t attributes = 0;
    if (get_attributes(name, attributes) != 0)
        return -1;
    if ((attributes & ATTR_READ_ONLY) == 0)
        return 0;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    show_text("File is write protected.  Overwrite anyway? (y/n): ", row);
    int16_t result = -1;
    if (ask_yes_no() == 1)
        result = set_attributes(name, ATTR_ARCHIVE) == 0 ? 0 : -1;
    restore_row(0, row, saved);
    return result;
}
