// The per-file undo stack of removed lines, newest first.
#include "editor/text/undo.hpp"

#include "editor/state/configuration.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

void push_undo(FileInfo* file, const char* text, int16_t length, int16_t no_line_end) {
    int16_t status = 0;
    LineNode* entry = nullptr;
    // The sentinel's previous node is the oldest entry; it is null while the stack is empty, and
    // then there is nothing to reuse.
    if (file->undo_count >= mode_settings.UndoDepth && file->undo_bottom->prev() != nullptr) {
        // Drop the oldest entry and reuse its node.
        entry = file->undo_bottom->prev();
        unlink_record(file->undo_top, entry);
        --file->undo_count;
        far_free(entry->text());
        entry->set_text(nullptr);
    } else {
        entry = new_line_node(status);
    }
    char* copy = static_cast<char*>(far_alloc(length, status));
    // Out of memory the line is simply not recorded. A reused entry is already unlinked and
    // uncounted by now, so freeing it leaves the stack sound.
    if (status == -1 || entry == nullptr) {
        far_free(copy);
        far_free(entry);
        return;
    }
    if (length > 0)
        std::memcpy(copy, text, length);
    entry->set_text(copy);
    entry->set_length(length);
    entry->set_dirty(1);
    entry->set_no_line_end(no_line_end);
    entry->set_prev(nullptr);
    entry->set_next(file->undo_top);
    // On an empty stack undo_top is the sentinel, so this also sets the link through which the
    // oldest entry is found later.
    file->undo_top->set_prev(entry);
    file->undo_top = entry;
    ++file->undo_count;
}
