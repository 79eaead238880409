// The box-block procedure of the block operations (one-line streams included): a rectangle
// of columns read, inserted, overwritten, filled, numbered or removed line by line.
#include "editor/blocks/box_block.hpp"

#include "editor/blocks/block_core.hpp"
#include "editor/blocks/block_job.hpp"
#include "editor/blocks/number_field.hpp"

#include "common/function_codes.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/undo.hpp"
#include "platform/cp437.hpp"

#include <cstring>

namespace {
// Twice the expansion buffer, so that a full line and a rectangle inserted into it have room side
// by side.
constexpr int WORK_SIZE = 2 * EXPAND_BUFFER_SIZE + 16;

// A line of the box's rows. In a UTF-8 file its columns are cells: an edge that falls inside a
// wide character makes blanks of that character's cells first, so every other character keeps
// its column.
struct Line {
    char text[WORK_SIZE];
    int length = 0;
    bool utf8 = false;

    void take(const LineNode* node) {
        LineText t = block_text(node);
        std::memcpy(text, t.text, static_cast<size_t>(t.length));
        length = t.length;
    }
    int cells() const { return text_cells(text, length, utf8); }
    void pad(int to) {
        for (int n = to - cells(); n > 0 && length < WORK_SIZE; --n)
            text[length++] = ' ';
    }
    // The index of column, padded to it and with the character that covers it cut.
    int edge(int column) {
        pad(column);
        const int i = index_at(text, length, column, utf8);
        const int at = column_at(text, length, i, utf8);
        if (at == column || i >= length)
            return i;
        TextChar c = text_char(text, length, i, utf8);
        splice(i, i + c.bytes, nullptr, c.cells);
        std::memset(text + i, ' ', static_cast<size_t>(c.cells));
        return i + (column - at);
    }
    // Replaces bytes from..to-1 with n bytes (blank room when bytes is null).
    void splice(int from, int to, const char* bytes, int n) {
        std::memmove(text + from + n, text + to, static_cast<size_t>(length - to));
        length += n - (to - from);
        if (bytes != nullptr)
            std::memcpy(text + from, bytes, static_cast<size_t>(n));
    }
    // The width cells from column into out; their bytes.
    int read(int column, int width, char* out) const {
        return cells_between(text, length, column, width, utf8, out);
    }
    // The width cells from column replaced with n bytes.
    void overwrite(int column, int width, const char* bytes, int n) {
        const int from = edge(column);
        const int to = edge(column + width);
        splice(from, to, bytes, n);
    }
};

class BoxRun {
public:
    explicit BoxRun(BlockJob& job) : m_job(job) {
        const FileInfo* file = job.block_file;
        m_b = job.begin_col;
        m_e = job.end_col;
        m_w = m_e - m_b + 1;
        m_d = job.dest_col;
        m_first = file->block_begin_line;
        m_last = file->block_end_line;
        m_dest = job.dest_number;
        const int16_t c = job.command;
        m_insert = c == COPY_BLOCK || c == KOPY_BLOCK || c == MOVE_BLOCK;
        m_overwrite = c == OVERLAY_BLOCK || c == SWAP_BLOCK;
        m_same = job.dest_file == job.block_file;
        m_block.utf8 = utf8_text(job.block_file);
        m_target.utf8 = utf8_text(job.dest_file);
        m_fill[0] = job.fill;
        if (m_block.utf8 && static_cast<uint8_t>(job.fill) >= 0x80) // a code-page-437 character
            m_fill_length = static_cast<int>(
                encode_utf8(cp437_to_unicode(static_cast<uint8_t>(job.fill)), m_fill));
    }

    int16_t run();

private:
    bool fits();
    bool fits_bytes();
    int16_t append_lines(int32_t count);
    int16_t handle(int32_t i, LineNode* block_line, LineNode* dest_line, bool push);
    int16_t store(FileInfo* file, LineNode* node, const Line& line);
    bool remove_box(Line& line, int from) const;
    int read_area(int32_t l, bool shifted);
    void push(LineNode* node) { push_undo(m_job.block_file, node->text(), node->length()); }
    void push_dest(LineNode* node) { push_undo(m_job.dest_file, node->text(), node->length()); }
    // The column where original column c of block line l stands now that the insertion of
    // an earlier step (or of this one, for the removal) may have shifted it.
    int now(int c, int32_t l, bool inserted) const {
        return inserted && m_dest <= l && c >= m_d ? c + m_w : c;
    }

    BlockJob& m_job;
    int m_b, m_e, m_w, m_d;
    int32_t m_first, m_last, m_dest;
    bool m_insert, m_overwrite, m_same;
    bool m_bottom_up = false; // a box moved down onto its own lines, see run
    Line m_block, m_target;
    char m_area[WORK_SIZE];
    char m_swapped[WORK_SIZE];
    char m_fill[4];
    int m_fill_length = 1;
};

int16_t BoxRun::store(FileInfo* file, LineNode* node, const Line& line) {
    const char* text = line.text;
    int length = line.length;
    if (mode_settings.InflateTabs) {
        TextSpan compressed = compress_tabs(text, length);
        text = compressed.text;
        length = compressed.length;
    }
    if (set_line_text(file, node, text, length) != 0) {
        warning(m_job.window, "Out of memory");
        return -1;
    }
    node->set_dirty(1);
    return 0;
}

// Every destination line must stay within the longest line, before anything changes.
bool BoxRun::fits() {
    const int max = display_info.max_line_length;
    if ((m_insert || m_overwrite) && m_d + m_w > max)
        return false;
    if (m_block.utf8 || m_target.utf8)
        return fits_bytes();
    if (!m_insert)
        return true;
    const bool moving_own = m_same && m_job.command == MOVE_BLOCK;
    LineNode* node = m_job.dest;
    for (int32_t i = 0; i <= m_last - m_first && !is_sentinel(node); ++i, node = node->next()) {
        const int32_t l = m_dest + i;
        int length = block_text(node).length;
        int grown = (length > m_d ? length : m_d) + m_w;
        if (moving_own && l >= m_first && l <= m_last) {
            if (m_first <= m_dest) {
                // Inserted first, then the box columns (where they now stand) removed.
                int from = now(m_b, l, true);
                int end = from + m_w < grown ? from + m_w : grown;
                grown -= end > from ? end - from : 0;
            } else {
                int end = m_e + 1 < length ? m_e + 1 : length;
                int removed = end > m_b ? end - m_b : 0;
                grown = (length - removed > m_d ? length - removed : m_d) + m_w;
            }
        }
        if (grown > max)
            return false;
    }
    return true;
}

// In a UTF-8 file a cell takes one to four bytes and more with marks, while the longest line
// counts bytes: each line that takes the box's cells must hold their bytes. A box taken out of
// the same line is not counted off, which may refuse a move that just fits.
bool BoxRun::fits_bytes() {
    const int max = display_info.max_line_length;
    const int16_t command = m_job.command;
    const bool fill = command == FILL_BLOCK || command == NUMBER_BLOCK;
    if (!m_insert && !m_overwrite && !fill)
        return true;
    LineNode* node = fill ? m_job.block_file->block_start : m_job.dest;
    LineNode* source = m_job.block_file->block_start;
    for (int32_t i = 0; i <= m_last - m_first; ++i) {
        m_target.length = 0; // a line appended for the box
        if (!is_sentinel(node)) {
            m_target.take(node);
            node = node->next();
        }
        const int cells = m_target.cells();
        const int column = fill ? m_b : m_d;
        int area = m_w * (command == FILL_BLOCK ? m_fill_length : 1);
        if (!fill) {
            m_block.take(source);
            area = m_block.read(m_b, m_w, m_area);
        }
        const int pad = column + (m_insert ? 0 : m_w) - cells;
        if (m_target.length + (pad > 0 ? pad : 0) + area > max)
            return false;
        if (command == SWAP_BLOCK) { // the block line takes the destination's cells
            const int swapped = m_target.read(m_d, m_w, m_swapped);
            const int block_pad = m_b + m_w - m_block.cells();
            if (m_block.length + (block_pad > 0 ? block_pad : 0) + swapped > max)
                return false;
        }
        source = source->next();
    }
    return true;
}

int16_t BoxRun::append_lines(int32_t count) {
    FileInfo* file = m_job.dest_file;
    for (int32_t i = 0; i < count; ++i) {
        int16_t status = 0;
        LineNode* node = new_line_node(status);
        if (node == nullptr) {
            warning(m_job.window, "not enough memory for block");
            return -1;
        }
        node->set_dirty(1);
        append_line(file, file->last_line, node);
        ++file->line_count;
    }
    return 0;
}

int16_t BoxRun::handle(int32_t i, LineNode* block_line, LineNode* dest_line, bool push_first) {
    const int16_t command = m_job.command;
    const int32_t l = m_first + i;
    if (push_first) {
        if (command == COPY_BLOCK || command == KOPY_BLOCK || command == OVERLAY_BLOCK)
            push_dest(dest_line);
        else if (command != SWAP_BLOCK)
            push(block_line);
    }
    if (command == FILL_BLOCK || command == NUMBER_BLOCK) {
        m_block.take(block_line);
        int n = 0;
        if (command == FILL_BLOCK) {
            for (int j = 0; j < m_w; ++j)
                for (int k = 0; k < m_fill_length; ++k)
                    m_area[n++] = m_fill[k];
        } else {
            format_number_field(m_area, m_w, m_job.number, m_job.right);
            n = m_w;
            m_job.number = add_wrapping(m_job.number, m_job.increment);
        }
        m_block.overwrite(m_b, m_w, m_area, n);
        return store(m_job.block_file, block_line, m_block);
    }
    if (command != DELETE_BLOCK) {
        m_block.take(block_line);
        m_target.take(dest_line);
        if (m_block.length > 0 || m_target.length > 0) {
            // Earlier steps inserted into this block line when the destination began below
            // the block's first line: the rectangle is read where its columns now stand.
            const bool shifted = m_same && m_insert && m_first < m_dest && !m_bottom_up;
            const int area = read_area(l, shifted);
            int swapped = 0;
            if (command == SWAP_BLOCK)
                swapped = m_target.read(m_d, m_w, m_swapped);
            // Bottom up, a destination line that is a block line has lost its box already:
            // the box goes in where column m_d stood before that.
            const int32_t x = m_dest + i;
            const int d = m_bottom_up && x <= m_last && m_d > m_e ? m_d - m_w : m_d;
            if (m_insert) {
                const int at = m_target.edge(d);
                m_target.splice(at, at, m_area, area);
            } else {
                m_target.overwrite(d, m_w, m_area, area);
            }
            // A box moved along its own line: one store, so the line never holds it twice.
            if (command == MOVE_BLOCK && dest_line == block_line) {
                (void)remove_box(m_target, now(m_b, l, true));
                return store(m_job.block_file, block_line, m_target);
            }
            if (store(m_job.dest_file, dest_line, m_target) != 0)
                return -1;
            if (command == SWAP_BLOCK) {
                m_block.take(block_line); // the same line as the destination, maybe
                m_block.overwrite(m_b, m_w, m_swapped, swapped);
                if (store(m_job.block_file, block_line, m_block) != 0)
                    return -1;
            }
        }
    }
    if (command == MOVE_BLOCK || command == DELETE_BLOCK) {
        m_block.take(block_line);
        const bool inserted = command == MOVE_BLOCK && m_same && m_first <= m_dest && !m_bottom_up;
        if (remove_box(m_block, now(m_b, l, inserted)))
            return store(m_job.block_file, block_line, m_block);
    }
    return 0;
}

// The box's cells of block line l into m_area, read where they stand now; their bytes. The
// columns from m_d on moved right by the box's width when shifted.
int BoxRun::read_area(int32_t l, bool shifted) {
    const int split = now(m_b, l, shifted) == m_b && now(m_e, l, shifted) != m_e ? m_d : m_e + 1;
    int n = m_block.read(now(m_b, l, shifted), split - m_b, m_area);
    if (split <= m_e)
        n += m_block.read(now(split, l, shifted), m_e + 1 - split, m_area + n);
    return n;
}

// Takes the box's width of columns out of line from column from; false when none was there.
bool BoxRun::remove_box(Line& line, int from) const {
    const int cells = line.cells();
    if (cells <= from)
        return false;
    const int begin = line.edge(from);
    const int end = from + m_w < cells ? line.edge(from + m_w) : line.length;
    line.splice(begin, end, nullptr, 0);
    return true;
}

int16_t BoxRun::run() {
    FileInfo* block_file = m_job.block_file;
    const int16_t command = m_job.command;
    const int32_t height = m_last - m_first + 1;
    if (command == SWAP_BLOCK && m_same && m_dest <= m_last && m_dest + height - 1 >= m_first &&
        m_d <= m_e && m_d + m_w - 1 >= m_b)
        return REFUSED; // overlapping rectangles: each would overwrite what the other holds
    if (!fits()) {
        warning(m_job.window, "Error: line would be too long.");
        return REFUSED;
    }
    const bool writes_dest = m_insert || m_overwrite;
    m_bottom_up = command == MOVE_BLOCK && m_same && m_dest > m_first && m_dest <= m_last;
    if ((m_overwrite || m_bottom_up) && m_same && m_dest > m_first && m_dest <= m_last) {
        // From the bottom up, so that no block line is overwritten before it was read, and
        // a box moved down leaves each of its lines before the line takes it in: no line is
        // ever longer than the longest line, not even when a step fails.
        FileInfo* file = m_job.dest_file;
        int32_t missing = m_dest + height - 1 - file->line_count;
        if (missing > 0 && append_lines(missing) != 0)
            return -1;
        LineNode* dest_line = m_job.dest;
        LineNode* block_line = block_file->block_start;
        for (int32_t i = 0; i < height; ++i) {
            if (m_bottom_up)
                push(block_line);
            else
                push_dest(dest_line);
            if (i + 1 < height) {
                dest_line = dest_line->next();
                block_line = block_line->next();
            }
        }
        for (int32_t i = height - 1; i >= 0; --i) {
            if (i < height - 1 && break_pressed())
                break;
            if (handle(i, block_line, dest_line, false) != 0)
                return -1;
            block_line = block_line->prev();
            dest_line = dest_line->prev();
        }
        return 0;
    }
    LineNode* block_line = block_file->block_start;
    LineNode* dest_line = m_job.dest;
    for (int32_t i = 0; i < height; ++i) {
        if (i > 0 && break_pressed())
            break;
        if (writes_dest && is_sentinel(dest_line)) {
            if (append_lines(1) != 0)
                return -1;
            dest_line = m_job.dest_file->last_line->prev();
        }
        if (handle(i, block_line, writes_dest ? dest_line : block_line, true) != 0)
            return -1;
        block_line = block_line->next();
        if (writes_dest)
            dest_line = dest_line->next();
    }
    return 0;
}
} // namespace

int16_t box_block(BlockJob& job) {
    // The run holds the job by reference, so the number advanced by NUMBER_BLOCK is the caller's
    // own.
    BoxRun run(job);
    return run.run();
}
