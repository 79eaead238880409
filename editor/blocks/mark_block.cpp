// Marking a block and UnMarkBlock.
#include "editor/blocks/mark_block.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"

#include <utility>

// Grows or starts the marked block one mark at a time. MarkBlock checks the window's line, claims
// the single marked file in editor_status and passes the position here, where the line and column
// ranges are kept in order. In a stream each column belongs to its own end line, so columns are
// swapped only when both ends share a line; otherwise they are left and right edges.
void extend_block(FileInfo& file, int16_t kind, int32_t line, int16_t column) {
    int32_t& begin_line = file.block_begin_line;
    int32_t& end_line = file.block_end_line;
    int16_t& begin_col = file.block_begin_col;
    int16_t& end_col = file.block_end_col;
    if (file.block_type == NO_BLOCK) {
        begin_line = end_line = line;
        begin_col = end_col = column;
    } else {
        if (line < begin_line) {
            begin_line = line;
            if (kind == STREAM || column <= begin_col)
                begin_col = column;
            else
                end_col = column;
        } else if (kind != STREAM) {
            end_line = line;
            end_col = column;
        } else if (begin_line == end_line && line == begin_line) {
            if (column < begin_col)
                begin_col = column;
            else
                end_col = column;
        } else if (line == begin_line) {
            begin_col = column;
        } else {
            end_line = line;
            end_col = column;
        }
        if (begin_line > end_line)
            std::swap(begin_line, end_line);
        if (begin_col > end_col && (kind != STREAM || begin_line == end_line))
            std::swap(begin_col, end_col);
    }
    file.block_type = kind;
}

int16_t MarkBlock(WindowInfo* window) {
    EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (is_sentinel(window->current_line) || window->line_number > file->line_count)
        return -1;
    // The first mark claims the file; later ones must come from the same file until the block is
    // unmarked.
    if (es.block_marked != 1) {
        es.block_marked = 1;
        es.marked_file = file;
    }
    if (es.marked_file != file) {
        warning(window, "a block is already defined in another file");
        return -1;
    }
    int16_t kind = es.command == MARK_BOX ? BOX : es.command == MARK_LINE ? LINE : STREAM;
    extend_block(*file, kind, window->line_number, window->line_col);
    file->display_state = REPAINT_ALL;
    return 0;
}

int16_t UnMarkBlock(WindowInfo*) {
    unmark_block();
    return 0;
}
