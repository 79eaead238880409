// Keeping the marked block on its text when lines are inserted or deleted.
#include "editor/text/block_adjust.hpp"

#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"

// Maintains the marked block stored in a file and named by editor_status.marked_file: clears it,
// shifts it as lines come and go, and widens its columns to whole characters. Line changes adjust
// line numbers only, and end in unmarking or trimming when the block runs past the file's last
// line. The block's node pointers are not moved then, so they must be resolved again before the
// box edges are read from them.
void unmark_block() {
    EditorStatus& es = editor_status;
    FileInfo* file = es.marked_file;
    es.block_marked = 0;
    es.marked_file = nullptr;
    if (file == nullptr)
        return;
    file->block_start = nullptr;
    file->block_end = nullptr;
    file->block_begin_line = 0;
    file->block_end_line = 0;
    file->block_begin_col = 0;
    file->block_end_col = 0;
    // Tested before block_type is cleared below, so a file without a block asks for no repaint.
    if (file->block_type != NO_BLOCK)
        file->display_state = REPAINT_ALL;
    file->block_type = NO_BLOCK;
}

void order_block_columns(FileInfo* file) {
    const bool one_line = file->block_begin_line == file->block_end_line;
    // A stream over several lines may begin at a higher column than it ends, so it is left alone.
    if (file->block_begin_col > file->block_end_col && (file->block_type != STREAM || one_line)) {
        int16_t column = file->block_begin_col;
        file->block_begin_col = file->block_end_col;
        file->block_end_col = column;
    }
}

void adjust_block_for_lines(WindowInfo* window, int32_t delta) {
    const EditorStatus& es = editor_status;
    FileInfo* file = window->file;
    if (es.block_marked != 1 || delta == 0 || file != es.marked_file)
        return;
    const int32_t n = window->line_number;
    if (file->block_begin_line > n) {
        file->block_begin_line += delta;
        file->block_end_line += delta;
        file->display_state = REPAINT_ALL;
    } else if (n <= file->block_end_line) {
        file->display_state = REPAINT_ALL;
    }
    // line_count must already include the change, since the shifted numbers are compared with it.
    if (file->block_begin_line > file->line_count) {
        unmark_block();
    } else if (file->block_end_line > file->line_count) {
        file->block_end_line = file->line_count;
        file->display_state = REPAINT_ALL;
        order_block_columns(file);
    }
}

void box_edges(const FileInfo* file, int& begin, int& end) {
    begin = file->block_begin_col;
    end = file->block_end_col;
    if (!utf8_text(file))
        return;
    for (const LineNode* line : {file->block_start, file->block_end}) {
        if (line == nullptr || line->text() == nullptr || line->length() <= 0)
            continue;
        TextSpan t = expanded_copy(line->text(), line->length());
        const int first = index_at(t.text, t.length, begin, true);
        if (first < t.length)
            begin = column_at(t.text, t.length, first, true);
        const int last = index_at(t.text, t.length, end, true);
        // With a two-cell character on columns 4 and 5, an end of 4 becomes 4 + 2 - 1 = 5; an edge
        // past the text stays.
        if (last < t.length)
            end = column_at(t.text, t.length, last, true) +
                  text_char(t.text, t.length, last, true).cells - 1;
    }
}
