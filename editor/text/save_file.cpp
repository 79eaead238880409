// Saving a file under a name: the whole text written, and what a failed save met.
#include "editor/text/save_file.hpp"

#include "editor/state/critical_error.hpp"
#include "editor/state/records.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/files.hpp"

// Refuses a save whose source has changed under a partial load, otherwise writes the text and
// sorts any failure by how much harm it did.
bool changed_on_disk(const FileInfo* file) {
    return !same_stamp(stamp_of(file->file_name), file->disk_stamp);
}

SaveResult save_file(FileInfo* file, const char* name, const CopyTarget* copy,
                     const LineNode* buffered) {
    // The stamp is that of file_name, not `name`, so saving under another name is refused too.
    if (file->loaded_in_part && changed_on_disk(file))
        return SAVE_PART_CHANGED;
    int16_t result = copy != nullptr ? write_copy(name, file, *copy)
                                     : write_lines(name, 0, file, 1, file->line_count, 0, buffered);
    if (result == 0)
        return SAVED;
    // Asked before the critical-error flag: damage can come with a critical error, and SAVE_FAILED
    // would hide it.
    if (write_damaged_target())
        return SAVE_DAMAGED;
    return critical_error.failed == -1 ? SAVE_FAILED : SAVE_NOT_WRITTEN;
}
