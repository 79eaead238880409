// The line writer: a file's lines, or a marked block, written in the file's line-end mode.
#include "editor/text/write_lines.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/block_adjust.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/spare_copy.hpp"
#include "editor/text/tab_expand.hpp"

#include "platform/far_memory.hpp"
#include "platform/files.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr char CONTROL_Z = 0x1A;

struct Span {
    const char* text;
    int length;
};

// The text of a line as the writer sees it: the line buffer's for `buffered`, else the node's.
Span text_of(const LineNode* node, const LineNode* buffered) {
    const EditorStatus& es = editor_status;
    if (node == buffered && es.buffer_loaded == 1 && es.buffer_node == node)
        return {es.line_buffer, es.buffer_length};
    return {node->text(), node->text() == nullptr ? 0 : node->length()};
}

// What the writer is given, passed on in the same order. Bytes that lie in a file's text as
// loaded (a shared block) right after the bytes before them are not copied out but gathered
// into one span of the block, written at once: a file saved with few changes goes out in a
// few large writes. A line end joins the span only where the block holds the same bytes, so
// what is written never differs from what would have been formatted.
class LineOutput {
public:
    LineOutput(FileWriter& writer, const char* line_end)
        : m_writer(writer), m_line_end(line_end), m_end_length(std::strlen(line_end)) {}

    bool ok() const { return m_ok && critical_error.failed != -1; }
    int64_t written() const { return m_written; }
    void fail() { m_ok = false; }

    void bytes(const char* text, size_t length) {
        if (length == 0)
            return;
        m_written += static_cast<int64_t>(length);
        if (text == m_span_end && length <= static_cast<size_t>(m_block_end - text)) {
            m_span_end += length;
            return;
        }
        finish();
        const char* block_begin;
        const char* block_end;
        if (far_shared_bounds(text, block_begin, block_end) &&
            length <= static_cast<size_t>(block_end - text)) {
            m_span = text;
            m_span_end = text + length;
            m_block_end = block_end;
            return;
        }
        put(text, length);
    }
    void line_end() {
        if (m_span_end != nullptr &&
            m_end_length <= static_cast<size_t>(m_block_end - m_span_end) &&
            std::memcmp(m_span_end, m_line_end, m_end_length) == 0) {
            m_span_end += m_end_length;
            m_written += static_cast<int64_t>(m_end_length);
            return;
        }
        bytes(m_line_end, m_end_length);
    }
    void spaces(int count) {
        static const char BLANKS[] = "                                ";
        while (count > 0) {
            int n = count < 32 ? count : 32;
            bytes(BLANKS, static_cast<size_t>(n));
            count -= n;
        }
    }
    // Writes the span gathered so far; ok() then tells of everything given.
    void finish() {
        if (m_span_end != nullptr)
            put(m_span, static_cast<size_t>(m_span_end - m_span));
        m_span = m_span_end = m_block_end = nullptr;
    }

private:
    void put(const char* text, size_t length) {
        if (ok())
            m_ok = m_writer.write(text, length);
    }

    FileWriter& m_writer;
    const char* m_line_end;
    size_t m_end_length;
    bool m_ok = true;
    int64_t m_written = 0;
    const char* m_span = nullptr; // the span of a shared block not written yet
    const char* m_span_end = nullptr;
    const char* m_block_end = nullptr; // the end of the block that holds it
};

char kept_copy[NAME_SIZE];
bool target_damaged = false;

// The text of a file that memory did not hold, from where its loading stopped, as long as
// the file is still the one loaded: another file's bytes are never spliced in.
void copy_unloaded_text(LineOutput& out, const FileInfo* file, bool emergency) {
    FileReader reader;
    if (reader.open(file->file_name) != 0 || !same_stamp(reader.stamp(), file->disk_stamp) ||
        !reader.seek(file->unloaded_offset)) {
        if (!emergency)
            out.fail();
        return;
    }
    static char block[1 << 16];
    for (;;) {
        long n = reader.read(block, sizeof block);
        if (n < 0)
            out.fail();
        if (n <= 0 || !out.ok())
            return;
        out.bytes(block, static_cast<size_t>(n));
    }
}

// Box kind: the block's columns of each line, padded to the box width.
// In a UTF-8 file the columns are cells: a wide character an edge cuts through is blanks.
void write_box(LineOutput& out, LineNode* node, int32_t from, int32_t to, int begin, int end,
               const LineNode* buffered, bool utf8) {
    int width = end - begin + 1;
    static char cut[2 * EXPAND_BUFFER_SIZE + 16];
    for (int32_t n = from; n <= to && !is_sentinel(node) && out.ok(); ++n, node = node->next()) {
        Span line = text_of(node, buffered);
        if (mode_settings.InflateTabs && line.text != nullptr) {
            TextSpan expanded = expanded_copy(line.text, line.length);
            line = {expanded.text, expanded.length};
        }
        int shown = 0;
        if (utf8) {
            int n = cells_between(line.text, line.length, begin, width, true, cut);
            out.bytes(cut, static_cast<size_t>(n));
            shown = width;
        } else if (begin < line.length) {
            shown = line.length - begin < width ? line.length - begin : width;
            out.bytes(line.text + begin, static_cast<size_t>(shown));
        }
        out.spaces(width - shown);
        out.line_end();
    }
}

// Whole lines (kinds 0 and 2), or a stream: the first line from `begin`, the last to `end`.
// Returns whether the Ctrl-Z byte is still wanted after the last line.
// A line the loader cut from a longer one gets no line end, except at the end of a block.
bool write_text(LineOutput& out, LineNode* node, int32_t from, int32_t to, bool stream, int begin,
                int end, bool text_file, bool control_z, bool whole_file, const LineNode* buffered,
                bool utf8) {
    for (int32_t n = from; n <= to && !is_sentinel(node) && out.ok(); ++n, node = node->next()) {
        Span line = text_of(node, buffered);
        int first = 0;
        int last = line.length; // one past the last character written
        // The stream's columns as indexes (in a UTF-8 file the end column's whole character).
        const int b = stream ? index_at(line.text, line.length, begin, utf8) : 0;
        const int e = stream ? next_char(line.text, line.length,
                                         index_at(line.text, line.length, end, utf8), utf8)
                             : 0;
        if (stream && n == from)
            first = b < line.length ? b : line.length;
        if (stream && n == to && e < last)
            last = e > first ? e : first;
        out.bytes(line.text + first, static_cast<size_t>(last - first));
        bool ends_in_control_z = last > first && line.text[last - 1] == CONTROL_Z;
        if (n == to && text_file && ends_in_control_z)
            return false; // the file ends here: no line end, and no second Ctrl-Z
        if (node->no_line_end() && (n < to || whole_file))
            continue;
        out.line_end();
    }
    return control_z;
}

// Writes into an opened writer; `copy` is null for a name the user gave.
int16_t write_into(FileWriter& writer, const char* name, int16_t append, FileInfo* file,
                   int32_t from_line, int32_t to_line, int16_t kind, const CopyTarget* copy,
                   const LineNode* buffered_line = nullptr) {
    const char* line_end = file->eol_mode == EOL_CRLF ? "\r\n"
                           : file->eol_mode == EOL_LF ? "\n"
                                                      : "";
    bool text_file = file->eol_mode != EOL_BINARY;
    bool control_z = mode_settings.ControlZ != 0 && text_file;
    const LineNode* buffered = copy != nullptr ? copy->buffered : buffered_line;

    FileInfo* source = file;
    int begin = 0;
    int end = 0;
    if (kind != 0) {
        source = editor_status.marked_file;
        begin = source->block_begin_col;
        end = source->block_end_col;
        if (kind == STREAM && from_line == to_line)
            kind = BOX;
        if (kind == BOX)
            box_edges(source, begin, end);
    }
    LineNode* node = source->first_line;
    for (int32_t n = 1; n < from_line && !is_sentinel(node); ++n)
        node = node->next();

    LineOutput out(writer, line_end);
    // The whole of a file loaded in part: its last loaded line is not the end of the file.
    bool with_rest =
        kind == 0 && file->loaded_in_part && from_line == 1 && to_line >= file->line_count;
    int64_t lines_written = 0;
    if (kind == BOX) {
        write_box(out, node, from_line, to_line, begin, end, buffered, utf8_text(source));
    } else {
        control_z = write_text(out, node, from_line, to_line, kind == STREAM, begin, end,
                               text_file && !with_rest, control_z && !with_rest, kind == 0,
                               buffered, utf8_text(source));
    }
    if (with_rest) {
        lines_written = out.written();
        copy_unloaded_text(out, file, copy != nullptr && copy->emergency);
    }
    if (control_z)
        out.bytes(&CONTROL_Z, 1);
    out.finish();
    if (!out.ok()) {
        // After a critical error the file is not touched again; the copy being written goes.
        writer.abandon();
        return -1;
    }
    int16_t committed = writer.commit();
    if (committed == WRITE_AGAIN && critical_error.failed != -1)
        return WRITE_AGAIN; // a sync or close fault answered with retry: everything again
    if (committed != 0 || critical_error.failed == -1) {
        std::string whole = writer.kept_copy();
        bool damaged = writer.damaged();
        if (damaged) {
            // Neither the old text nor the new: the whole text goes where the user can find
            // it, and the file's stamp is now its own half write, not another program's.
            whole = write_spare_copy(name, kind == 0 ? file : nullptr,
                                     CopyTarget{name, false, true, nullptr}, writer.kept_copy());
            if (whole.empty())
                whole = writer.kept_copy(); // still there, under its hidden name
            if (copy == nullptr && kind == 0 && append == 0 &&
                std::strcmp(name, file->file_name) == 0)
                file->disk_stamp = stamp_of(name);
        }
        size_t n = std::min(whole.size(), sizeof kept_copy - 1);
        std::memcpy(kept_copy, whole.c_str(), n);
        kept_copy[n] = '\0';
        target_damaged = damaged;
        return -1;
    }
    // The file's own text went to its name (a block written there is another text).
    if (copy == nullptr && kind == 0 && append == 0 && std::strcmp(name, file->file_name) == 0) {
        if (with_rest)
            file->unloaded_offset = lines_written; // where that text now begins
        file->disk_stamp = stamp_of(name);
    }
    return 0;
}
} // namespace

const char* kept_copy_name() {
    return kept_copy;
}

bool write_damaged_target() {
    return target_damaged;
}

int16_t write_lines(const char* name, int16_t append, FileInfo* file, int32_t from_line,
                    int32_t to_line, int16_t kind, const LineNode* buffered) {
    kept_copy[0] = '\0';
    target_damaged = false;
    if (kind != 0 && editor_status.marked_file == nullptr)
        return -1; // callers check for a marked block first
    if (from_line < 1)
        from_line = 1;
    int16_t result;
    do {
        FileWriter writer;
        if (critical_error.failed == -1 ||
            writer.open(name, append != 0, false, file->backup_name) != 0 ||
            critical_error.failed == -1)
            return -1;
        result =
            write_into(writer, name, append, file, from_line, to_line, kind, nullptr, buffered);
    } while (result == WRITE_AGAIN);
    return result;
}

int16_t write_copy(const char* name, FileInfo* file, const CopyTarget& copy) {
    kept_copy[0] = '\0';
    target_damaged = false;
    int16_t result;
    do {
        FileWriter writer;
        if (critical_error.failed == -1 ||
            writer.open_copy(name, copy.original, copy.private_copy) != 0 ||
            critical_error.failed == -1)
            return -1;
        result = write_into(writer, name, 0, file, 1, file->line_count, 0, &copy);
    } while (result == WRITE_AGAIN);
    return result;
}
