// Saving files: under their own name or another, and closing the window after a save.
#include "editor/text/save_file.hpp"

#include "editor/screen/display_info.hpp"
#include "editor/screen/video.hpp"
#include "editor/screen/windows.hpp"
#include "editor/shell/critical_error.hpp"
#include "editor/shell/prompt.hpp"
#include "editor/text/editor_status.hpp"
#include "editor/text/file_attributes.hpp"
#include "editor/text/line_store.hpp"
#include "editor/text/open_file.hpp"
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

int16_t Save(WindowInfo* window) {
    if (write_back(window) != 0)
        return -1;
    FileInfo* file = window->file;
    if (!file->modified)
        return 0;
    if (file->file_name[0] == '\0')
        return SaveAs(window);
    if (save_to_name(window, file->file_name) != 0)
        return -1;
    file->modified = 0;
    file->new_file = 0;
    for (LineNode* node = file->first_line; !is_sentinel(node); node = node->next)
        node->dirty = 0;
    file->display_state = REPAINT_ALL;
    return 0;
}

int16_t File(WindowInfo* window) {
    if (Save(window) == 0)
        close_window(window);
    return 0;
}

// Writes the text under a new name only: the window keeps its name, and the file stays
// modified as it was.
int16_t SaveAs(WindowInfo* window) {
    if (write_back(window) != 0)
        return -1;
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char name[NAME_SIZE] = "";
    int16_t result =
        read_line("New file name: ", row, name, sizeof name, color(ColorEntry::MessageLine));
    if (result == 0 && name[0] != '\0' && file_exists(name) == 0) {
        show_text("Overwrite existing file? (y/n): ", row);
        result = ask_yes_no() == 1 ? confirm_read_only(name, row) : -1;
    }
    if (result == 0 && name[0] != '\0')
        result = save_to_name(window, name);
    restore_row(0, row, saved);
    return result;
}
