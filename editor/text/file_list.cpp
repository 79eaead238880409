// The file list: closing an open file and freeing everything it owns.
#include "editor/text/file_list.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"

void free_file(FileInfo* file) {
    if (file == nullptr)
        return;
    free_file_text(file); // which forgets a node of the file held in the line buffer
    delete file;
}

namespace {
void take_off_list(FileInfo* file) {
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
    --es.file_count;
}
} // namespace

void close_file(FileInfo* file) {
    take_off_list(file);
    free_file(file);
}

void close_file_as_editor_ends(FileInfo* file) {
    take_off_list(file);
#ifdef KWE_LEAK_CHECKED
    free_file(file);
#endif
}
