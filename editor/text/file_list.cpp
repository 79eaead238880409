// The file list: closing an open file and freeing everything it owns.
#include "editor/text/file_list.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"

void free_file(FileInfo* file) {
    if (file == nullptr)
        return;
    EditorStatus& es = editor_status;
    // A node of this file left in the line buffer must not be stored later.
    if (es.buffer_loaded == 1 && es.buffer_node != nullptr) {
        for (LineNode* n = file->first_line; n != nullptr; n = n->next()) {
            if (n == es.buffer_node) {
                es.buffer_loaded = 0;
                break;
            }
        }
    }
    free_file_text(file);
    delete file;
}

void close_file(FileInfo* file) {
    EditorStatus& es = editor_status;
    if (es.marked_file == file) {
        es.block_marked = 0;
        es.marked_file = nullptr;
    }
    for (FileInfo* f = es.file_list; f != nullptr; f = f->next)
        if (f->file_number > file->file_number)
            --f->file_number;
    unlink_record(es.file_list, file);
    if (es.current_file == file)
        es.current_file = file->prev != nullptr ? file->prev : file->next;
    free_file(file);
    --es.file_count;
}
