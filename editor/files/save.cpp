// Save, SaveAs and File: writing a file under its own name or another, and closing after.
#include "editor/files/save.hpp"

#include "editor/display/video.hpp"
#include "editor/files/open_file.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/save_file.hpp"
#include "editor/windows/window_close.hpp"

#include <cstring>

namespace {
// Before a save over the file loaded: 0 when it is as loaded, or the user wants it
// overwritten all the same; -1 to leave it.
int16_t confirm_unchanged_on_disk(const FileInfo* file, int row) {
    if (file->loaded_in_part || !changed_on_disk(file))
        return 0; // a file loaded in part is refused by the save itself
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    show_text("File changed on disk since it was loaded.  Overwrite anyway? (y/n): ", row);
    int16_t result = ask_yes_no() == 1 ? 0 : -1;
    restore_row(0, row, saved);
    return result;
}

// Writes the text under a new name only: the window keeps its name, and the file stays
// modified as it was.
int16_t save_as(WindowInfo* window) {
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char name[NAME_SIZE] = "";
    int16_t result =
        read_line("New file name: ", row, name, sizeof name, color(ColorEntry::MessageLine));
    if (result == 0 && name[0] != '\0' && file_exists(name) == 0) {
        show_text("Overwrite existing file? (y/n): ", row);
        result = ask_yes_no() == 1 ? confirm_read_only(name, row) : -1;
        if (result == 0 && std::strcmp(name, window->file->file_name) == 0)
            result = confirm_unchanged_on_disk(window->file, row);
    }
    if (result == 0 && name[0] != '\0')
        result = save_to_name(window, name);
    restore_row(0, row, saved);
    return result;
}
} // namespace

// Save and SaveAs store the cursor line first. When memory refuses it, the edit stays in the
// line buffer and is written from there, so that it can be saved while memory stays short;
// the file then stays modified, as the line is not stored yet.
int16_t Save(WindowInfo* window) {
    FileInfo* file = window->file;
    const bool kept = write_back(window) != 0;
    if (!file->modified && !kept)
        return 0;
    if (file->file_name[0] == '\0')
        return save_as(window);
    if (confirm_unchanged_on_disk(file, window->bottom_row) != 0 ||
        save_to_name(window, file->file_name) != 0)
        return -1;
    if (kept)
        return 0;
    file->modified = 0;
    file->new_file = 0;
    for (LineNode* node = file->first_line; !is_sentinel(node); node = node->next())
        node->set_dirty(0);
    file->display_state = REPAINT_ALL;
    return 0;
}

int16_t File(WindowInfo* window) {
    if (write_back(window) == 0 && Save(window) == 0)
        close_window(window);
    return 0;
}

int16_t SaveAs(WindowInfo* window) {
    (void)write_back(window); // a line memory refused stays in the buffer, written from there
    return save_as(window);
}
