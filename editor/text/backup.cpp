// The ".bak" copy: written from the lines as stored at the file's first change.
#include "editor/text/backup.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/file_name.hpp"
#include "editor/text/save_file.hpp"

#include <cstring>

namespace {
constexpr char BACKUP_EXTENSION[] = ".bak";
}

// The line writer leaves the line and expansion buffers alone, so the line being edited
// survives the backup without being copied aside.
int16_t make_backup(WindowInfo* window) {
    FileInfo* file = window->file;
    if (file->backed_up || !file->modified)
        return 0;
    int16_t result = save_to_name(window, file->backup_name);
    if (result == 0)
        file->backed_up = 1;
    return result;
}

void make_backup_name(FileInfo* file) {
    if (file->new_file) {
        file->backed_up = 1;
        return;
    }
    const char* name = file->file_name;
    const char* extension = file_extension(name);
    size_t keep = extension != nullptr ? static_cast<size_t>(extension - name) : std::strlen(name);
    if (keep + sizeof BACKUP_EXTENSION > sizeof file->backup_name) {
        file->backup_name[0] = '\0'; // no room: a name cut short would hit another file
        file->backed_up = 1;
        return;
    }
    std::memcpy(file->backup_name, name, keep);
    std::memcpy(file->backup_name + keep, BACKUP_EXTENSION, sizeof BACKUP_EXTENSION);
}
