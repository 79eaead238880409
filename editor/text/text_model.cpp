// The text model: line nodes in far memory.
#include "editor/text/text_model.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "editor/text/record_links.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

LineNode* new_line_node(int16_t& status) {
    auto* node = static_cast<LineNode*>(far_alloc_record(status));
    if (node != nullptr)
        node->set_length(0);
    return node;
}

LineNode* new_sentinel(int16_t& status) {
    LineNode* node = new_line_node(status);
    if (node != nullptr)
        node->set_length(-1);
    return node;
}

bool start_file_text(FileInfo* file) {
    int16_t status = 0;
    file->line_count = 0;
    file->byte_count = 0;
    file->undo_count = 0;
    // One status goes through both allocations and is tested once at the end.
    file->undo_bottom = new_sentinel(status);
    file->undo_top = file->undo_bottom;
    file->last_line = new_sentinel(status);
    file->first_line = file->last_line;
    return status == 0;
}

namespace {
// A piece of a longer file line goes on into the line after it (no_line_end). When that line
// is no longer its next piece, the piece ends its file line; otherwise a save would run it
// into whatever line now follows. goes_on says whether the line now after above is still
// its file line's next piece. The history sees the flag change.
void end_unless_continued(FileInfo* file, LineNode* above, bool goes_on) {
    if (above != nullptr && !goes_on)
        set_line_cut(file, above, 0);
}
} // namespace

void append_line(FileInfo* file, LineNode* after, LineNode* node) {
    // Before the end-of-file sentinel is after the line above it, if there is one.
    LineNode* above = after->next() != nullptr ? after : after->prev();
    link_record_after(file->first_line, above, node);
    end_unless_continued(file, above, node->no_line_end() != 0);
    file->byte_count += node->length();
    history_linked(file, node, node);
}

void insert_line_before(FileInfo* file, LineNode* before, LineNode* node) {
    LineNode* above = before->prev();
    link_record_after(file->first_line, above, node);
    end_unless_continued(file, above, node->no_line_end() != 0);
    file->byte_count += node->length();
    history_linked(file, node, node);
}

void unlink_line(FileInfo* file, LineNode* node) {
    history_unlinking(file, node, node);
    unlink_record(file->first_line, node);
    end_unless_continued(file, node->prev(), node->no_line_end() != 0);
    file->byte_count -= node->length();
}

namespace {
int64_t bytes_of(const LineNode* first, const LineNode* last) {
    int64_t bytes = 0;
    for (const LineNode* n = first;; n = n->next()) {
        bytes += n->length();
        if (n == last)
            return bytes;
    }
}

// True when every line of first..last goes on into the next: they lie inside one file line.
bool all_go_on(const LineNode* first, const LineNode* last) {
    for (const LineNode* n = first;; n = n->next()) {
        if (n->no_line_end() == 0)
            return false;
        if (n == last)
            return true;
    }
}
} // namespace

void unlink_lines(FileInfo* file, LineNode* first, LineNode* last) {
    history_unlinking(file, first, last);
    end_unless_continued(file, first->prev(), all_go_on(first, last));
    if (first->prev() != nullptr)
        first->prev()->set_next(last->next());
    else
        file->first_line = last->next();
    last->next()->set_prev(first->prev());
    file->byte_count -= bytes_of(first, last);
}

void link_lines_after(FileInfo* file, LineNode* after, LineNode* first, LineNode* last) {
    last->set_next(after->next());
    after->next()->set_prev(last);
    after->set_next(first);
    first->set_prev(after);
    end_unless_continued(file, after, last->no_line_end() != 0);
    file->byte_count += bytes_of(first, last);
    history_linked(file, first, last);
}

int16_t set_line_text(FileInfo* file, LineNode* line, const char* text, int length) {
    int16_t status = 0;
    // The copy is made before the old text is freed, so text may point into the line's own block.
    char* copy = static_cast<char*>(far_alloc(static_cast<size_t>(length), status));
    if (status == -1)
        return -1;
    if (length > 0)
        std::memcpy(copy, text, static_cast<size_t>(length));
    take_line_text(file, line, copy, length);
    return 0;
}

void take_line_text(FileInfo* file, LineNode* line, char* text, int length) {
    if (!history_take_text(file, line, text, length))
        far_free(line->text());
    file->byte_count += length - line->length();
    line->set_text(text);
    line->set_length(static_cast<int16_t>(length));
}

LineNode* new_text_node(const char* text, size_t length, int16_t& status) {
    char* copy = static_cast<char*>(far_alloc(length, status));
    LineNode* node = status == 0 ? new_line_node(status) : nullptr;
    if (status != 0) {
        far_free(copy);
        far_free(node);
        return nullptr;
    }
    if (length > 0)
        std::memcpy(copy, text, length);
    node->set_text(copy);
    node->set_length(static_cast<int16_t>(length));
    return node;
}

namespace {
// A node of the list held in the line buffer must not be stored later.
void free_list(LineNode* node, FarRelease& release) {
    EditorStatus& es = editor_status;
    while (node != nullptr) {
        LineNode* next = node->next();
        if (node == es.buffer_node)
            es.buffer_loaded = 0;
        release.text(node->text());
        release.record(node);
        node = next;
    }
}
} // namespace

void set_line_cut(FileInfo* file, LineNode* line, int cut) {
    if (line->no_line_end() != (cut != 0 ? 1 : 0))
        history_line_flags(file, line);
    line->set_no_line_end(cut);
}

void retire_lines(LineNode* first, int32_t count) {
    if (history_retire(first, count))
        return;
    for (int32_t i = 0; i < count && first != nullptr; ++i) {
        LineNode* next = first->next();
        far_free(first->text());
        far_free(first);
        first = next;
    }
}

void free_file_text(FileInfo* file) {
    history_forget(file);
    // The lines of a load that stayed in place go back as a run of records and a count of the
    // load block's parts; only what was made after the load is freed one by one.
    FarRelease release;
    free_list(file->first_line != nullptr ? file->first_line : file->last_line, release);
    free_list(file->undo_top != nullptr ? file->undo_top : file->undo_bottom, release);
    release.finish();
    file->first_line = file->last_line = file->undo_top = file->undo_bottom = nullptr;
    file->line_count = 0;
    file->byte_count = 0;
    file->undo_count = 0;
}
