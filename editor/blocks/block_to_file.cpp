// BlockToFile.
#include "editor/blocks/block_to_file.hpp"

#include "editor/blocks/block_core.hpp"

#include "common/function_codes.hpp"
#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_attributes.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/write_lines.hpp"
#include "platform/file_attributes.hpp"

namespace {
// Room for the longest name together with the fixed words put around it in the message.
constexpr size_t MESSAGE_SIZE = NAME_SIZE + 64;

// A file open in the editor under that name (in_part: only one loaded in part). Writing the
// block over an open file leaves its text on disk only in the editor, which does not know it
// is to be saved; an open file loaded in part reads its rest from disk when it is saved, so
// writing over it, or after its end, would put the block into that file's text.
bool open_in_editor(const char* name, bool in_part) {
    for (const FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        if ((!in_part || f->loaded_in_part) && same_file(name, f->file_name))
            return true;
    return false;
}

// Before the block replaces a file open in the editor: true when the user wants it all the same.
bool confirm_over_open_file(int row) {
    show_text("File is open in the editor.  Overwrite anyway? (y/n): ", row);
    return ask_yes_no() == 1;
}

int16_t write_block(const char* name, bool append, int row) {
    const FileInfo* file = editor_status.marked_file;
    char message[MESSAGE_SIZE];
    concat3(message, sizeof message, append ? "appending block to '" : "writing block to '", name,
            "'");
    show_text(message, row);
    int16_t result = -1;
    if (!open_in_editor(name, true))
        result = write_lines(name, append ? 1 : 0, editor_status.marked_file,
                             file->block_begin_line, file->block_end_line, file->block_type);
    if (result != 0 && write_damaged_target())
        warn_damaged(row, name);
    else if (result != 0 && critical_error.failed != -1)
        warning(row, append ? "could not append block" : "could not write block");
    return result == 0 ? 0 : -1;
}
} // namespace

int16_t BlockToFile(WindowInfo* window) {
    EditorStatus& es = editor_status;
    compress_line_buffer();
    if (store_edited_line(window->current_line, window, 1) != 0 || resolve_block() != 0)
        return -1;
    const int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    es.name_buffer[0] = '\0';
    if (read_line("File name: ", row, es.name_buffer, sizeof es.name_buffer,
                  color(ColorEntry::MessageLine)) != 0 ||
        es.name_buffer[0] == '\0') {
        restore_row(0, row, saved);
        return 0;
    }
    const char* name = es.name_buffer;
    int16_t attributes = 0;
    int16_t found = get_attributes(name, attributes);
    int16_t result = -1;
    if (found == 0) {
        show_text("File exists. Overwrite or Append? (o/a): ", row);
        int16_t answer = ask_overwrite_append();
        if (answer == 6 && (!open_in_editor(name, false) || confirm_over_open_file(row))) {
            (void)confirm_read_only(name, row);
            result = write_block(name, false, row);
        } else if (answer == 7) {
            result = write_block(name, true, row);
        }
    } else if (found != -1 && critical_error.failed != -1) {
        result = write_block(name, false, row);
    }
    restore_row(0, row, saved);
    return result;
}
