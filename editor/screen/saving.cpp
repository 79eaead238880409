// What the user sees and answers when a file is written: the "Saving" note, the warning of a
// failed save, and the write-protection question.
#include "editor/screen/saving.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/records.hpp"
#include "editor/text/backup.hpp"
#include "editor/text/file_attributes.hpp"
#include "editor/text/save_file.hpp"
#include "editor/text/write_lines.hpp"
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

// The warning of a save of file under name that did not succeed; nothing after a critical
// error, whose dialog has spoken, unless the file was left damaged.
void warn_not_saved(int row, const FileInfo* file, const char* name, SaveResult result) {
    char message[MESSAGE_SIZE];
    if (result == SAVE_DAMAGED) {
        warn_damaged(row, name);
        return;
    } else if (result == SAVE_PART_CHANGED) {
        // Its unloaded rest is no longer on disk to be saved with it.
        concat3(message, sizeof message, "'", file->file_name,
                "' changed on disk: the part not loaded cannot be saved");
    } else if (result != SAVE_NOT_WRITTEN) {
        return;
    } else if (kept_copy_name()[0] != '\0') {
        char shown[NAME_SIZE];
        kept_copy_as_shown(name, shown, sizeof shown);
        concat3(message, sizeof message, "cannot write to '", name, "': the whole text is in '");
        size_t used = std::strlen(message);
        concat3(message + used, sizeof message - used, shown, "'", "");
    } else {
        int16_t attributes = 0;
        if (get_attributes(name, attributes) == 0 && (attributes & ATTR_READ_ONLY))
            // The system's own text exactly as written (two spaces after "file"): do not fix.
            concat3(message, sizeof message, "file  '", name, "' is Read Only");
        else
            concat3(message, sizeof message, "cannot write to '", name, "'");
    }
    warning(row, message);
}

// Runs save (a save of the window's file under name) with the note and the warning.
template <class Save> SaveResult save_shown(WindowInfo* window, const char* name, Save save) {
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char message[MESSAGE_SIZE];
    concat3(message, sizeof message, "Saving '", name, "'");
    show_text(message, row);
    SaveResult result = save();
    warn_not_saved(row, window->file, name, result);
    restore_row(0, row, saved);
    return result;
}
} // namespace

// Said at once, even after a critical error: the file on disk is neither the old text nor the
// new.
void warn_damaged(int row, const char* name) {
    char message[MESSAGE_SIZE];
    char shown[NAME_SIZE] = "";
    if (kept_copy_name()[0] != '\0')
        kept_copy_as_shown(name, shown, sizeof shown);
    concat3(message, sizeof message, "'", name,
            shown[0] != '\0' ? "' is damaged: the whole text is in '"
                             : "' is damaged: no whole copy of the text could be written");
    size_t used = std::strlen(message);
    if (shown[0] != '\0')
        concat3(message + used, sizeof message - used, shown, "'", "");
    warning(row, message);
}

int16_t save_to_name(WindowInfo* window, const char* name) {
    // A cursor line that memory refused to store is written from the line buffer.
    SaveResult result = save_shown(
        window, name, [&] { return save_file(window->file, name, nullptr, window->current_line); });
    return result == SAVED ? 0 : -1;
}

int16_t make_backup_shown(WindowInfo* window) {
    FileInfo* file = window->file;
    // A copy of the disk's bytes is made without a word (the system does it, in a moment or on
    // a thread); only writing the lines takes the time a note is shown for.
    if (backup_due(file) && !backup_from_disk(file))
        (void)save_shown(window, file->backup_name, [&] { return backup_by_copy(window); });
    return 0;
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
