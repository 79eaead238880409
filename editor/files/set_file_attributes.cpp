// SetFileAttributes: the DOS attribute letters of a file, typed at a prompt.
#include "editor/files/set_file_attributes.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/header.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_attributes.hpp"

#include "platform/files.hpp"

namespace {
// The attribute value of the letters typed; other characters are ignored.
int16_t attributes_of_letters(const char* letters) {
    // Letters combine by OR, so order and repeats do not matter: "rHr" gives ATTR_READ_ONLY |
    // ATTR_HIDDEN, and a text with no known letter gives 0.
    int16_t value = 0;
    for (const char* p = letters; *p != '\0'; ++p) {
        switch (*p) {
        case 'A':
        case 'a':
            value |= ATTR_ARCHIVE;
            break;
        case 'S':
        case 's':
            value |= ATTR_SYSTEM;
            break;
        case 'H':
        case 'h':
            value |= ATTR_HIDDEN;
            break;
        case 'R':
        case 'r':
            value |= ATTR_READ_ONLY;
            break;
        default:
            break;
        }
    }
    return value;
}
} // namespace

// The letters typed are the whole new set, not a change to the old one: "R" on a file with the
// archive attribute asks for read-only alone.
int16_t SetFileAttributes(WindowInfo* window) {
    FileInfo* file = window->file;
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char letters[NAME_SIZE] = "";
    int16_t result = read_line("Enter new file attributes, \"AaSsHhRr\" : ", row, letters,
                               sizeof letters, color(ColorEntry::MessageLine));
    // An empty answer changes nothing, but one such as "x" goes on with the value 0.
    if (result == 0 && letters[0] != '\0') {
        int16_t value = attributes_of_letters(letters);
        if (set_attributes(file->file_name, value) != 0) {
            warning(row, "New file attributes not set");
        } else {
            // The record follows only after set_attributes returned 0, so a failure leaves the old
            // value in it. Other visible windows on the same file show the attributes too and are
            // refreshed with this one.
            file->attributes = value;
            for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
                if (w->visible && w->file == file)
                    show_attributes(w);
        }
    }
    restore_row(0, row, saved);
    return result;
}
