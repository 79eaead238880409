// The block operations' common steps: checks, prompts, backups, and what follows.
#include "editor/blocks/block_operation.hpp"

#include "editor/blocks/block_core.hpp"
#include "editor/blocks/block_job.hpp"
#include "editor/blocks/box_block.hpp"
#include "editor/blocks/line_block.hpp"
#include "editor/blocks/number_field.hpp"
#include "editor/blocks/stream_block.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/saving.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"

namespace {
// The fill character: 0, or -1 when the key was not a character.
int16_t ask_fill(WindowInfo* window, char& fill) {
    int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    // The prompt borrows the window's bottom row, which is put back before the key is judged, so a
    // cancelled prompt leaves no trace.
    save_row(0, row, saved);
    show_text("Enter character to fill block (ESC to exit): ", row);
    int16_t key = read_key(KEY_PLAIN);
    restore_row(0, row, saved);
    // Esc has a character code of its own and needs its own test; the range test turns away keys
    // without a character.
    if (key == KEY_ESC || key < 0 || key >= 256)
        return -1;
    fill = static_cast<char>(key);
    return 0;
}

// Asks for start, increment and side in turn. The job is filled in only after the third answer, so
// cancelling any of them leaves its numbers untouched.
int16_t ask_numbers(WindowInfo* window, BlockJob& job) {
    int row = window->bottom_row;
    uint8_t attr = color(ColorEntry::MessageLine);
    // The start has no default and an empty answer cancels, while the increment's buffer already
    // holds 1.
    char start[32] = "";
    if (read_line("Enter starting number: ", row, start, sizeof start, attr) != 0 ||
        start[0] == '\0')
        return -1;
    char increment[32] = "1";
    if (read_line("Enter increment: ", row, increment, sizeof increment, attr) != 0 ||
        increment[0] == '\0')
        return -1;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    show_text("Left or Right justify numbers in block (l/r)? ", row);
    int16_t side = ask_left_right();
    restore_row(0, row, saved);
    if (side < 0)
        return -1;
    job.number = read_number(start);
    job.increment = read_number(increment);
    job.right = side == 2;
    return 0;
}

// Inside the block for a copy or move into its own file: CopyBlock and KopyBlock then go
// just after it, MoveBlock refuses.
bool inside_stream(const FileInfo* file, int32_t n, int col) {
    const int32_t first = file->block_begin_line;
    const int32_t last = file->block_end_line;
    // On a single line both columns limit the block at once. With columns 5 to 8, column 20 is
    // outside, yet the general test below would accept it for being past the beginning.
    if (first == last)
        return n == first && col >= file->block_begin_col && col <= file->block_end_col;
    return (n > first && n < last) || (n == first && col >= file->block_begin_col) ||
           (n == last && col <= file->block_end_col);
}

// The column just after a stream's last character.
int after_stream(const FileInfo* file) {
    const bool utf8 = utf8_text(file);
    LineText t = block_text(file->block_end);
    const int i = index_at(t.text, t.length, file->block_end_col, utf8);
    // Past the end of the text, or outside UTF-8, the next column is simply one further. Otherwise
    // it is measured at the following character, since the last one may take more than one column.
    if (!utf8 || i >= t.length)
        return file->block_end_col + 1;
    return column_at(t.text, t.length, next_char(t.text, t.length, i, utf8), utf8);
}

// Steps 4 to 6 for the destination in the block's own file: false when the command stops.
bool place_in_own_file(BlockJob& job) {
    FileInfo* file = job.block_file;
    const int16_t command = job.command;
    const int32_t n = job.dest_number;
    const bool in_lines = n >= file->block_begin_line && n <= file->block_end_line;
    // Delete, fill and number have no separate destination, and a destination in another file
    // cannot overlap the block.
    if (command == DELETE_BLOCK || command == FILL_BLOCK || command == NUMBER_BLOCK ||
        job.dest_file != file)
        return true;
    switch (file->block_type) {
    case BOX: {
        // A box moved into its own rectangle would overwrite what it takes out.
        int begin = 0;
        int end = 0;
        box_edges(file, begin, end);
        return !(command == MOVE_BLOCK && in_lines && job.dest_col >= begin && job.dest_col <= end);
    }
    case LINE:
        if (!in_lines || (command != COPY_BLOCK && command != KOPY_BLOCK))
            return !in_lines || command != MOVE_BLOCK;
        job.dest = file->block_end;
        job.dest_number = file->block_end_line;
        return true;
    default:
        if (!inside_stream(file, n, job.dest_col))
            return true;
        if (command == MOVE_BLOCK)
            return false;
        if (command == COPY_BLOCK || command == KOPY_BLOCK) {
            // A stream needs its column moved as well, to just behind the last character.
            job.dest = file->block_end;
            job.dest_number = file->block_end_line;
            job.dest_col = after_stream(file);
        }
        return true;
    }
}

bool ascii(const char* text, int length) {
    // The cast matters where char is signed: bytes from 80h up would otherwise compare as
    // negative. Empty text passes.
    for (int i = 0; i < length; ++i)
        if (static_cast<uint8_t>(text[i]) >= 0x80)
            return false;
    return true;
}

// Whether what the block takes to another file, and a swap brings back, is ASCII: the same
// bytes in UTF-8 and in code page 437. Other bytes would mix the two encodings in one file.
bool plain_ascii(const BlockJob& job, int16_t procedure) {
    const FileInfo* file = job.block_file;
    const bool utf8 = utf8_text(file);
    const int width = job.end_col - job.begin_col + 1;
    static char area[2 * EXPAND_BUFFER_SIZE + 16];
    const LineNode* line = file->block_start;
    const LineNode* dest = job.dest;
    for (int32_t n = file->block_begin_line; n <= file->block_end_line; ++n) {
        LineText t = block_text(line);
        int from = 0;
        int to = t.length;
        if (procedure == BOX) {
            // Only the cells inside the columns are tested, so other bytes elsewhere on the line
            // do no harm. Columns 5 to 8 give a width of 4.
            if (!ascii(area, cells_between(t.text, t.length, job.begin_col, width, utf8, area)))
                return false;
            // Leaves from < to false, which skips the whole-text test below for a box.
            to = 0;
        } else if (procedure == STREAM) {
            // A stream takes only part of its first and last lines; lines between them are tested
            // in full.
            if (n == file->block_begin_line)
                from = index_at(t.text, t.length, job.begin_col, utf8);
            if (n == file->block_end_line)
                to = next_char(t.text, t.length, index_at(t.text, t.length, job.end_col, utf8),
                               utf8);
        }
        if (from < to && !ascii(t.text + from, (to < t.length ? to : t.length) - from))
            return false;
        // A swap also carries the destination's cells back into the block's file, so they must
        // pass too. Fewer lines than the block has may follow the destination, hence the sentinel
        // test.
        if (job.command == SWAP_BLOCK && !is_sentinel(dest)) {
            LineText d = block_text(dest);
            if (!ascii(area, cells_between(d.text, d.length, job.dest_col, width,
                                           utf8_text(job.dest_file), area)))
                return false;
            dest = dest->next();
        }
        line = line->next();
    }
    return true;
}

int16_t back_up(WindowInfo* window) {
    // Backups switched off, or a marked file that no window shows, count as success.
    if (window == nullptr || mode_settings.Backups != 1)
        return 0;
    window->file->modified = 1;
    return make_backup_shown(window);
}
} // namespace

// Carries out a block command in stages: store the cursor line, resolve the block, fill a
// BlockJob, check and ask, back up, hand the job to the line, stream or box procedure, then repair
// marks and windows. The stages before the procedure leave the text of the block and destination
// lines alone, so they can stop with -1 at any point.
int16_t block_operation(WindowInfo* window) {
    EditorStatus& es = editor_status;
    // The cursor line may belong to the block or be its destination, so its pending edit has to be
    // in the node before anything is copied or moved.
    int16_t stored = write_back(window);
    if (es.block_marked != 1 || stored != 0)
        return -1;
    BlockJob job{};
    job.command = es.command;
    job.block_window = block_window();
    // The block's nodes and last line are dependable only after this, so the job's block fields
    // are filled in below it.
    if (resolve_block() != 0)
        return -1;
    FileInfo* file = es.marked_file;
    if (file->block_start == nullptr || file->block_end == nullptr || file->block_type < BOX ||
        file->block_type > STREAM)
        return -1;
    job.block_file = file;
    job.window = window;
    job.dest_file = window->file;
    job.dest = window->current_line;
    job.dest_number = window->line_number;
    job.dest_col = window->line_col;
    if (is_sentinel(job.dest))
        return -1;

    const int16_t command = job.command;
    const int16_t kind = file->block_type;
    // These two work on the block itself, wherever the cursor is, so the block's own beginning
    // replaces the cursor as the destination.
    if (command == FILL_BLOCK || command == NUMBER_BLOCK) {
        job.dest_file = file;
        job.dest = file->block_start;
        job.dest_number = file->block_begin_line;
        job.dest_col = file->block_begin_col;
    }
    if (kind != BOX) {
        const char* refusal = command == FILL_BLOCK     ? "can only fill box blocks"
                              : command == NUMBER_BLOCK ? "can only number box blocks"
                              : command == SWAP_BLOCK   ? "can only swap box blocks"
                                                        : nullptr;
        if (refusal != nullptr) {
            warning(window, refusal);
            return -1;
        }
    }
    if (command == FILL_BLOCK && ask_fill(window, job.fill) != 0)
        return -1;
    if (command == NUMBER_BLOCK && ask_numbers(window, job) != 0)
        return -1;
    // May move the destination behind the block, so it comes before the encoding check and the
    // procedures, which use the job's destination.
    if (!place_in_own_file(job))
        return -1;
    if (command == OVERLAY_BLOCK && kind != BOX) {
        warning(window, "can only overlay blocks");
        return -1;
    }
    const bool one_line = kind == STREAM && file->block_begin_line == file->block_end_line;
    // A stream within one line is the same text as a box one line high, so the box procedure
    // serves both.
    const int16_t procedure = one_line ? static_cast<int16_t>(BOX) : kind;
    job.begin_col = file->block_begin_col;
    job.end_col = file->block_end_col;
    if (procedure == BOX)
        box_edges(file, job.begin_col, job.end_col);
    // Deleting carries no text across. For the rest, the block is scanned only when the two files
    // differ in encoding, and plain ASCII may still pass between them.
    if (command != DELETE_BLOCK && job.dest_file != file &&
        utf8_text(job.dest_file) != utf8_text(file) && !plain_ascii(job, procedure)) {
        warning(window, "block and file differ in encoding");
        return -1;
    }

    // Every file about to change is backed up first, the destination's and the block's.
    const bool changes_current = command != FILL_BLOCK && command != NUMBER_BLOCK;
    // The copying commands and overlay only read the block, so its file needs no backup on their
    // account.
    const bool changes_block = command == MOVE_BLOCK || command == DELETE_BLOCK ||
                               command == FILL_BLOCK || command == NUMBER_BLOCK ||
                               command == SWAP_BLOCK;
    if ((changes_current && back_up(window) != 0) ||
        (changes_block && back_up(job.block_window) != 0))
        return -1;

    // Kept from before the procedure runs, because the shift of the marks below needs the old
    // numbers.
    const int32_t first = file->block_begin_line;
    const int32_t last = file->block_end_line;
    const bool above = job.dest_file == file && job.dest_number < first;
    int16_t result = procedure == LINE     ? line_block(job)
                     : procedure == STREAM ? stream_block(job)
                                           : box_block(job);
    // A refusal means nothing was changed, so the steps below are skipped. Any other failure goes
    // through them, since lines may already have been altered, and is returned at the end.
    if (result == REFUSED)
        return -1;

    window->file->modified = 1;
    window->file->display_state = REPAINT_ALL;
    if (changes_block) {
        file->modified = 1;
        file->display_state = REPAINT_ALL;
    }
    if (command == KOPY_BLOCK && above && kind == LINE && result == 0) {
        file->block_begin_line += last - first + 1;
        file->block_end_line += last - first + 1;
    }
    // Windows are put back only after the line numbers are final; a second file is handled
    // separately, and the same file is not done twice.
    replace_windows(job.dest_file);
    if (file != job.dest_file)
        replace_windows(file);
    // The other commands (KopyBlock, overlay, fill and number) leave the block marked, ready for
    // another command.
    if (command == MOVE_BLOCK || command == DELETE_BLOCK || command == COPY_BLOCK ||
        command == SWAP_BLOCK)
        unmark_block();
    show_free_memory();
    return result;
}
