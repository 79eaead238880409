// The stream-block procedure of the block operations: running text from a column of one
// line to a column of a later one.
#include "editor/blocks/stream_block.hpp"

#include "editor/blocks/block_core.hpp"
#include "editor/blocks/block_job.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"

#include <cstring>

namespace {
// A line's text, or one built from parts: room for two expanded lines.
struct Work {
    char text[2 * EXPAND_BUFFER_SIZE + 16];
    int length = 0;

    void add(const char* from, int n) {
        if (n <= 0)
            return;
        n = n < static_cast<int>(sizeof text) - length ? n : static_cast<int>(sizeof text) - length;
        std::memcpy(text + length, from, static_cast<size_t>(n));
        length += n;
    }
    // Characters from..to-1 of other, as far as it has them.
    void add(const Work& other, int from, int to) {
        if (to > other.length)
            to = other.length;
        add(other.text + from, to - from);
    }
};

// The line as the block commands see it, padded with blanks to column pad_to.
void take(Work& work, const LineNode* line, int pad_to, bool utf8) {
    LineText text = block_text(line);
    work.length = 0;
    work.add(text.text, text.length);
    for (int n = pad_to - text_cells(work.text, work.length, utf8);
         n > 0 && work.length < static_cast<int>(sizeof work.text); --n)
        work.text[work.length++] = ' ';
}

// Where column starts in work, and where the character at column ends.
int start_of(const Work& work, int column, bool utf8) {
    return index_at(work.text, work.length, column, utf8);
}
int end_of(const Work& work, int column, bool utf8) {
    return next_char(work.text, work.length, start_of(work, column, utf8), utf8);
}

// A far copy of a built text, made before anything changes.
struct Prepared {
    char* text = nullptr;
    int length = 0;
};

bool prepare(Prepared& out, const Work& work, int16_t& status) {
    out.text = static_cast<char*>(far_alloc(static_cast<size_t>(work.length), status));
    if (status == -1)
        return false;
    if (work.length > 0)
        std::memcpy(out.text, work.text, static_cast<size_t>(work.length));
    out.length = work.length;
    return true;
}

void install(FileInfo* file, LineNode* line, Prepared& prepared) {
    take_line_text(file, line, prepared.text, prepared.length);
    line->set_dirty(1);
    prepared.text = nullptr;
}

int16_t too_long(const BlockJob& job) {
    warning(job.window, "Error: line would be too long.");
    return REFUSED;
}

int16_t out_of_memory(const BlockJob& job, Prepared* a, Prepared* b, Prepared* c) {
    for (Prepared* p : {a, b, c})
        if (p != nullptr)
            far_free(p->text);
    warning(job.window, "Out of memory");
    return REFUSED;
}

} // namespace

int16_t stream_block(BlockJob& job) {
    FileInfo* file = job.block_file;
    LineNode* first = file->block_start;
    LineNode* last = file->block_end;
    const int b = job.begin_col;
    const int e = job.end_col;
    const int d = job.dest_col;
    const int32_t between = file->block_end_line - file->block_begin_line - 1;
    const int max = display_info.max_line_length;
    const int16_t command = job.command;
    LineNode* dest = job.dest;

    static Work s, t, dd, built_a, built_b, built_c;
    const bool utf8 = utf8_text(file);
    const bool dest_utf8 = utf8_text(job.dest_file);
    take(s, first, b, utf8);
    take(t, last, e + 1, utf8);
    if (command != DELETE_BLOCK)
        take(dd, dest, d, dest_utf8);
    // The columns as indexes: b in the first line, after e in the last, d in the destination.
    const int sb = start_of(s, b, utf8);
    const int te = end_of(t, e, utf8);
    const int sd = start_of(s, d, utf8);
    const int dde = command != DELETE_BLOCK ? end_of(dd, e, dest_utf8) : 0;
    const int ddd = command != DELETE_BLOCK ? start_of(dd, d, dest_utf8) : 0;
    built_a.length = built_b.length = built_c.length = 0;
    Prepared a, bb, c;
    int16_t status = 0;

    if (command == DELETE_BLOCK || (command == MOVE_BLOCK && dest != first && dest != last)) {
        // The first line keeps what stood left of the block and takes what stood right of it.
        built_c.add(s, 0, sb);
        built_c.add(t, te, t.length);
        if (built_c.length > max)
            return too_long(job);
    }
    if (command == DELETE_BLOCK) {
        if (!prepare(c, built_c, status))
            return out_of_memory(job, nullptr, nullptr, nullptr);
        install(file, first, c);
        LineNode* gone = first->next();
        const int16_t last_cut = last->no_line_end();
        unlink_lines(file, gone, last);
        first->set_no_line_end(last_cut); // it ends as the last line did
        free_lines(gone, between + 1);
        file->line_count -= between + 1;
        lower_block_window(job, between + 1);
        return 0;
    }
    if (command == MOVE_BLOCK && (dest == first || dest == last)) {
        // The text between the cursor and the block changes sides: S loses d..b-1 to E
        // after e, or E loses e+1..d-1 to S before b.
        if (dest == first) {
            built_a.add(s, 0, sd);
            built_a.add(s, sb, s.length);
            built_b.add(t, 0, te);
            built_b.add(s, sd, sb);
            built_b.add(t, te, t.length);
        } else {
            built_a.add(s, 0, sb);
            built_a.add(dd, dde, ddd);
            built_a.add(s, sb, s.length);
            built_b.add(dd, 0, dde);
            built_b.add(dd, ddd, dd.length);
        }
        if (built_a.length > max || built_b.length > max)
            return too_long(job);
        if (!prepare(a, built_a, status) || !prepare(bb, built_b, status))
            return out_of_memory(job, &a, nullptr, nullptr);
        install(file, first, a);
        install(file, last, bb);
        return 0;
    }

    // Copy, Kopy and Move elsewhere: D keeps its text left of d and takes the block's first
    // part; a new line holds the block's last part and D's text from d on.
    built_a.add(dd, 0, ddd);
    built_a.add(s, sb, s.length);
    built_b.add(t, 0, te);
    built_b.add(dd, ddd, dd.length);
    if (built_a.length > max || built_b.length > max)
        return too_long(job);
    if (!prepare(a, built_a, status) || !prepare(bb, built_b, status) ||
        (command == MOVE_BLOCK && !prepare(c, built_c, status)))
        return out_of_memory(job, &a, &bb, nullptr);
    LineNode* tail_line = new_line_node(status);
    if (tail_line == nullptr)
        return out_of_memory(job, &a, &bb, &c);
    tail_line->set_text(bb.text);
    tail_line->set_length(static_cast<int16_t>(bb.length));
    tail_line->set_dirty(1);
    // A line cut from a longer file line (no_line_end) goes on as it did: D now goes on into
    // the block's lines as S did, and the new line goes on as D did.
    const int16_t first_cut = first->no_line_end();
    tail_line->set_no_line_end(dest->no_line_end());

    int16_t result = 0;
    if (command == MOVE_BLOCK) {
        install(job.dest_file, dest, a);
        append_line(job.dest_file, dest, tail_line);
        if (between > 0) {
            LineNode* from = first->next();
            LineNode* to = last->prev();
            for (LineNode* line = from; line != last; line = line->next())
                line->set_dirty(1);
            unlink_lines(file, from, to);
            link_lines_after(job.dest_file, dest, from, to);
        }
        // Set after the links, which end a line whose next is not its next piece.
        dest->set_no_line_end(first_cut);
        install(file, first, c);
        const int16_t last_cut = last->no_line_end();
        unlink_lines(file, last, last);
        first->set_no_line_end(last_cut);
        free_lines(last, 1);
        file->line_count -= between + 1;
        job.dest_file->line_count += between + 1;
        return 0;
    }
    LineNode* head = nullptr;
    LineNode* tail = nullptr;
    int32_t copied = between > 0 ? copy_lines(job.window, first->next(), between, head, tail) : 0;
    if (copied < between)
        result = -1;
    install(job.dest_file, dest, a);
    append_line(job.dest_file, dest, tail_line);
    if (head != nullptr)
        link_lines_after(job.dest_file, dest, head, tail);
    dest->set_no_line_end(first_cut);
    job.dest_file->line_count += copied + 1;
    return result;
}
