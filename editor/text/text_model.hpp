// The text model: lines in a doubly linked list, one record per open file and per window.
#pragma once

#include "editor/state/records.hpp"

#include <cstddef>
#include <cstdint>

// Far memory helpers of the model.
LineNode* new_line_node(int16_t& status); // zeroed node, or null with status -1
LineNode* new_sentinel(int16_t& status);
// A node holding a copy of text (no text when length is 0), or null with status -1, nothing
// kept, when memory ran out or status was already -1.
LineNode* new_text_node(const char* text, size_t length, int16_t& status);
// Gives a file its two sentinels: no lines, an empty undo stack, both counts 0. False when
// memory ran out; free_file_text then frees what was made.
[[nodiscard]] bool start_file_text(FileInfo* file);
// Frees every line, undo entry and text of a file, its history and both sentinels; the lists
// are empty afterwards, and a line of them held in the line buffer is forgotten. The FileInfo
// stays.
void free_file_text(FileInfo* file);

// Puts the chain head..tail (linked within itself) between before (the file's start when
// null) and after. Neither count changes.
inline void splice_lines(FileInfo* file, LineNode* before, LineNode* after, LineNode* head,
                         LineNode* tail) {
    head->set_prev(before);
    if (before != nullptr)
        before->set_next(head);
    else
        file->first_line = head;
    tail->set_next(after);
    after->set_prev(tail);
}

// The links below keep the pieces of a longer file line (no_line_end) sound: a line whose
// next is no longer its file line's next piece ends its file line. A line put in after a
// piece goes on that file line only when it goes on itself (a piece put back); the caller
// sets the flags of the lines it links in.
//
// Links node into file's list after the line after, or before it when after is the
// end-of-file sentinel (the node becomes the last line). line_count is not changed.
void append_line(FileInfo* file, LineNode* after, LineNode* node);
// Links node into file's list just before the line (or end-of-file sentinel) before.
// line_count is not changed.
void insert_line_before(FileInfo* file, LineNode* before, LineNode* node);
// Takes node out of file's list; line_count is not changed, node is not freed.
void unlink_line(FileInfo* file, LineNode* node);
// The same for the lines first..last (in list order, no sentinel among them).
void unlink_lines(FileInfo* file, LineNode* first, LineNode* last);
// Links the chain first..last into file's list after the real line after; line_count is not
// changed.
void link_lines_after(FileInfo* file, LineNode* after, LineNode* first, LineNode* last);
// Gives line of file its own copy of text: 0, or -1 (nothing changed) when memory ran out.
[[nodiscard]] int16_t set_line_text(FileInfo* file, LineNode* line, const char* text, int length);
// Gives line of file text, a block of far memory the line takes over (null for none).
void take_line_text(FileInfo* file, LineNode* line, char* text, int length);
// Sets or clears the continuation flag of a line of file (the history sees it change).
void set_line_cut(FileInfo* file, LineNode* line, int cut);
// Frees the count lines from first (a chain taken out of its file), or leaves them to the
// history, which may put them back.
void retire_lines(LineNode* first, int32_t count);
