// The line-block procedure of the block operations: whole lines relinked, copied or freed.
#include "editor/blocks/line_block.hpp"

#include "editor/blocks/block_core.hpp"
#include "editor/blocks/block_job.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_model.hpp"

// After DeleteBlock the block window keeps its place below the deleted lines.
void lower_block_window(BlockJob& job, int32_t deleted) {
    WindowInfo* w = job.block_window;
    const int32_t first = job.block_file->block_begin_line;
    if (w == nullptr || w->line_number < first)
        return;
    w->line_number = w->line_number - deleted > first ? w->line_number - deleted : first;
}

int16_t line_block(BlockJob& job) {
    FileInfo* file = job.block_file;
    LineNode* first = file->block_start;
    LineNode* last = file->block_end;
    const int32_t count = file->block_end_line - file->block_begin_line + 1;
    switch (job.command) {
    case MOVE_BLOCK:
        for (LineNode* line = first; line != last->next(); line = line->next())
            line->set_dirty(1);
        unlink_lines(file, first, last);
        // The moved lines end with the block, as copies do: what went on after it stays.
        last->set_no_line_end(0);
        link_lines_after(job.dest_file, job.dest, first, last);
        file->line_count -= count;
        job.dest_file->line_count += count;
        return 0;
    case DELETE_BLOCK:
        unlink_lines(file, first, last);
        free_lines(first, count);
        file->line_count -= count;
        lower_block_window(job, count);
        return 0;
    default: {
        // The copies form a chain of their own first: copying never walks what it made.
        LineNode* head = nullptr;
        LineNode* tail = nullptr;
        int32_t copied = copy_lines(job.window, first, count, head, tail);
        // Pieces of a longer file line stay one file line in the copy, which ends with the
        // block: its last line has a line end of its own.
        if (tail != nullptr)
            tail->set_no_line_end(0);
        if (head != nullptr)
            link_lines_after(job.dest_file, job.dest, head, tail);
        job.dest_file->line_count += copied;
        return copied == count ? 0 : -1;
    }
    }
}
