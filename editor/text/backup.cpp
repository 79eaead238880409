// The ".bak" copy: the file's bytes as loaded, or the lines as stored at the file's first
// change.
#include "editor/text/backup.hpp"

#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/directory_search.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/backup_copy.hpp"
#include "platform/files.hpp"

#include <cstring>

namespace {
constexpr char BACKUP_EXTENSION[] = ".bak";
} // namespace

bool backup_due(const FileInfo* file) {
    return file->backed_up == BACKUP_DUE && file->modified;
}

// A file on disk as it was loaded (or last saved) gives the backup its own bytes, byte for
// byte (a copy of the lines would be the lines as the save writes them), and no program
// writing the file afterwards changes that backup. A device fault answered there is the
// backup's end: its copy from the lines would only ask again.
bool backup_from_disk(FileInfo* file) {
    if (file->loaded_in_part != 0 || file->disk_stamp.known == 0)
        return false;
    int16_t made = backup_as_loaded(file->file_name, file->disk_stamp, file->backup_name);
    if (made == BACKUP_NOT_MADE)
        return false;
    file->backed_up = made == BACKUP_MADE ? BACKUP_DONE : BACKUP_FAILED;
    critical_error.failed = 0; // the device's question was answered for the backup alone
    return true;
}

// The line writer leaves the line and expansion buffers alone, so the line being edited
// survives the backup without being copied aside.
SaveResult backup_by_copy(WindowInfo* window) {
    FileInfo* file = window->file;
    CopyTarget copy{file->file_name, false, false, nullptr};
    SaveResult result = save_file(file, file->backup_name, &copy);
    if (result == SAVED) {
        file->backed_up = BACKUP_DONE;
        return result;
    }
    file->backed_up = BACKUP_FAILED;
    critical_error.failed = 0; // the device's question was answered for the backup alone
    return result;
}

SaveResult make_backup(WindowInfo* window) {
    if (!backup_due(window->file) || backup_from_disk(window->file))
        return SAVED;
    return backup_by_copy(window);
}

void make_backup_name(FileInfo* file) {
    if (file->new_file) {
        file->backed_up = BACKUP_DONE;
        return;
    }
    const char* name = file->file_name;
    const char* extension = file_extension(name);
    size_t keep = extension != nullptr ? static_cast<size_t>(extension - name) : std::strlen(name);
    if (keep + sizeof BACKUP_EXTENSION > sizeof file->backup_name) {
        file->backup_name[0] = '\0'; // no room: a name cut short would hit another file
        file->backed_up = BACKUP_DONE;
        return;
    }
    std::memcpy(file->backup_name, name, keep);
    std::memcpy(file->backup_name + keep, BACKUP_EXTENSION, sizeof BACKUP_EXTENSION);
}
