// PrintBlock.
#include "editor/blocks/print_block.hpp"

#include "editor/blocks/block_core.hpp"

#include "editor/display/video.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/tab_expand.hpp"
#include "platform/console.hpp"
#include "platform/file_errors.hpp"
#include "platform/printer.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
// Sends the whole file or the marked block to the printer, one line at a time. PrintBlock turns
// the answer into a Lines description, print_lines walks its nodes and feeds a PrintJob, and
// line_part cuts each line to the chosen columns. The bottom row of the window carries the
// question and the counter, and is saved before and restored after. Control-Break ends the job,
// also while the spooler is holding it up.
constexpr int COUNT_COLUMN = 14;
constexpr int TOTAL_COLUMN = 25;
constexpr auto COUNTER_STEP = std::chrono::milliseconds(100);

// begin and end are both inclusive and count only for a box or a stream; a null file means there
// is nothing to print.
struct Lines {
    FileInfo* file;
    LineNode* first;
    int32_t count;
    int16_t kind; // 0 whole lines
    int begin;
    int end;
    bool utf8 = false; // the columns are cells
};

// The part of the k-th line (0-based) that is printed, CR LF added, into out.
int line_part(const Lines& lines, int32_t k, const LineNode* line, char* out) {
    const bool stream = lines.kind == STREAM;
    const bool first = k == 0;
    const bool last = k == lines.count - 1;
    LineText text{line->text() == nullptr ? "" : line->text(), line->length()};
    if (lines.kind == BOX || (stream && (first || last)))
        text = block_text(line);
    int from = 0;
    int to = text.length;
    int n = 0;
    if (lines.kind == BOX) {
        n = cells_between(text.text, text.length, lines.begin, lines.end - lines.begin + 1,
                          lines.utf8, out);
    } else {
        const int begin = index_at(text.text, text.length, lines.begin, lines.utf8);
        // The end column is included, so the cut falls after its character: in plain text an end
        // column of 4 keeps bytes 0 to 4.
        const int end =
            next_char(text.text, text.length,
                      index_at(text.text, text.length, lines.end, lines.utf8), lines.utf8);
        // A line that stops short of the begin column gives an empty part, printed as a bare CR
        // LF.
        if (stream && first)
            from = begin < text.length ? begin : text.length;
        if (stream && last && end < to)
            to = end > from ? end : from;
        std::memcpy(out, text.text + from, static_cast<size_t>(to - from));
        n = to - from;
    }
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}

// No padding is written: a rising count covers its own digits, and a retry redraws the message
// over the old ones.
void show_number(int32_t number, int column, int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(number));
    put_string(text, row, column, color(ColorEntry::MessageLine));
}

// Asked while the spooler does not take the text: the counter shown is brought up to date.
bool spooler_waits() {
    console().flush();
    return break_pressed();
}

int16_t print_lines(const Lines& lines, int row) {
    PrintJob job;
    if (job.prepare() != 0)
        return -1;
    // The counter columns depend on this wording: "Printing line " is 14 characters long and the
    // total starts at column 25.
    show_text("Printing line         of         Press Control-Break to cancel.", row);
    show_number(lines.count, TOTAL_COLUMN, row);
    set_cursor(COUNT_COLUMN, row);
    console().flush();
    // Set one step back so that the first line's number is flushed at once; after that the screen
    // is flushed at most every 100 ms.
    auto shown = std::chrono::steady_clock::now() - COUNTER_STEP;
    static char out[2 * EXPAND_BUFFER_SIZE + 4];
    const LineNode* line = lines.first;
    for (int32_t k = 0; k < lines.count && !is_sentinel(line); ++k, line = line->next()) {
        if (break_pressed()) {
            job.cancel();
            return -1;
        }
        show_number(k + 1, COUNT_COLUMN, row);
        auto now = std::chrono::steady_clock::now();
        if (now - shown >= COUNTER_STEP) {
            console().flush();
            shown = now;
        }
        int n = line_part(lines, k, line, out);
        if (!job.write(out, static_cast<size_t>(n), spooler_waits))
            return -1;
    }
    console().flush();
    return job.finish(spooler_waits);
}
} // namespace

int16_t PrintBlock(WindowInfo* window) {
    EditorStatus& es = editor_status;
    // The edited line has to be stored first, since printing reads the line nodes.
    if (write_back(window) != 0)
        return -1;
    const int row = window->bottom_row;
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    show_text("Print file or block? (f/b): ", row);
    int16_t answer = ask_file_block();
    int16_t result = -1;
    Lines lines{};
    if (answer == 1) {
        lines = {window->file, window->file->first_line, window->file->line_count, 0, 0, 0};
    } else if (answer == 2 && resolve_block() == 0) {
        FileInfo* file = es.marked_file;
        int16_t kind = file->block_type;
        // A stream within one line is just a column range, so it takes the box path.
        if (kind == STREAM && file->block_begin_line == file->block_end_line)
            kind = BOX;
        lines = {file,
                 file->block_start,
                 file->block_end_line - file->block_begin_line + 1,
                 kind == LINE ? int16_t{0} : kind,
                 file->block_begin_col,
                 file->block_end_col,
                 utf8_text(file)};
        if (kind == BOX)
            box_edges(file, lines.begin, lines.end);
    }
    if (lines.file != nullptr) {
        // No spooler, one that fails or one that will not take the text: a printer that is
        // not ready, offered to the device-fault handler, which may ask to try again.
        do {
            // Each try opens a new job and starts again from the first line. After Control-Break
            // the fault handler is not asked.
            result = print_lines(lines, row);
        } while (result != 0 && !break_pressed() && offer_device_fault(ENXIO, 1));
    }
    restore_row(0, row, saved);
    return result;
}
