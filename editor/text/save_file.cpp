// Saving a file under a name, with its messages, and the write-protection question.
#include "editor/text/save_file.hpp"

#include "editor/text/write_lines.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_attributes.hpp"
#include "platform/files.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr size_t MESSAGE_SIZE = 2 * NAME_SIZE + 64;

// The kept copy's name as the user sees it: beside `name`, as `name`'s directory is written.
void kept_copy_as_shown(const char* name, char* shown, size_t size) {
    const char* kept = kept_copy_name();
    const char* kept_base = std::strrchr(kept, '/');
    const char* slash = std::strrchr(name, '/');
    std::string directory = slash == nullptr ? "." : std::string(name, slash - name + 1);
    char resolved[NAME_SIZE];
    bool beside = kept_base != nullptr && ::realpath(directory.c_str(), resolved) != nullptr &&
                  std::strlen(resolved) == static_cast<size_t>(kept_base - kept) &&
                  std::strncmp(resolved, kept, kept_base - kept) == 0;
    if (beside)
        concat3(shown, size, slash == nullptr ? "" : directory.c_str(), kept_base + 1, "");
    else
        concat3(shown, size, kept, "", "");
}

bool changed_on_disk(const FileInfo* file) {
    return !same_stamp(stamp_of(file->file_name), file->disk_stamp);
}
} // namespace

int16_t save_to_name(WindowInfo* window, const char* name, const CopyTarget* copy) {
    FileInfo* file = window->file;
    int row = window->bottom_row;
    char message[MESSAGE_SIZE];
    if (file->loaded_in_part && changed_on_disk(file)) {
        // Its unloaded rest is no longer on disk to be saved with it.
        concat3(message, sizeof message, "'", file->file_name,
                "' changed on disk: the part not loaded cannot be saved");
        warning(row, message);
        return -1;
    }
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    concat3(message, sizeof message, "Saving '", name, "'");
    show_text(message, row);
    int16_t result = copy != nullptr ? write_copy(name, file, *copy)
                                     : write_lines(name, 0, file, 1, file->line_count, 0);
    if (result != 0 && critical_error.failed != -1) {
        int16_t attributes = 0;
        if (kept_copy_name()[0] != '\0') {
            char shown[NAME_SIZE];
            kept_copy_as_shown(name, shown, sizeof shown);
            concat3(message, sizeof message, "cannot write to '", name,
                    "': the whole text is in '");
            size_t used = std::strlen(message);
            concat3(message + used, sizeof message - used, shown, "'", "");
        } else if (get_attributes(name, attributes) == 0 && (attributes & ATTR_READ_ONLY))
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
