// Cutting a file's bytes into lines or records, for every way of loading them: `add` is
// given each line's text, length and whether it was cut from a longer one (no line end of its
// own in the file), and returns false when it could not keep it.
#pragma once

#include "editor/state/records.hpp"
#include "platform/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int LONGEST_LINE = 1023; // a longer file line is cut into lines of this length
constexpr int LONGEST_RECORD = 1024;

// Where a line of `available` bytes that is too long is cut: after LONGEST_LINE bytes, or
// before a UTF-8 sequence that would straddle that point, which then begins the next line.
// (A file of code page 437 is rarely valid UTF-8 there; the cut line is rejoined on save.)
inline size_t long_line_cut(const char* line, size_t available) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(line);
    size_t start = LONGEST_LINE;
    while (start > LONGEST_LINE - 3 && (bytes[start] & 0xC0) == 0x80)
        --start;
    if (start == LONGEST_LINE || bytes[start] < 0xC0)
        return LONGEST_LINE;
    char32_t code = 0;
    size_t used = 0;
    if (decode_utf8(bytes + start, available - start, code, used) != Utf8::OK ||
        start + used <= LONGEST_LINE)
        return LONGEST_LINE;
    return start;
}

// What a scan ended with.
enum Scan { NEED_MORE, OUT_OF_MEMORY };

// Cuts text lines from data[start..end); at_end: nothing follows end. Returns where the
// unfinished rest (or the line not kept) begins in `rest`. A CR LF sets mode to EOL_CRLF.
template <typename Add>
Scan scan_text(Add&& add, const char* data, size_t start, size_t end, bool at_end, int16_t& mode,
               size_t& rest) {
    constexpr char LF = '\n';
    constexpr char CR = '\r';
    size_t p = start;
    while (p < end) {
        size_t available = end - p;
        size_t window = available < LONGEST_LINE + 1 ? available : LONGEST_LINE + 1;
        const char* line = data + p;
        auto* lf = static_cast<const char*>(std::memchr(line, LF, window));
        size_t length;
        size_t used;
        bool cut = false;
        if (lf != nullptr) {
            length = static_cast<size_t>(lf - line);
            used = length + 1;
            if (length > 0 && line[length - 1] == CR) {
                --length;
                mode = EOL_CRLF;
            }
        } else if (available > LONGEST_LINE + 1 || (at_end && available > LONGEST_LINE)) {
            // A line too long to keep: it ends after LONGEST_LINE characters, unless a
            // CR LF comes right there.
            length = LONGEST_LINE;
            used = LONGEST_LINE;
            cut = true;
            if (available > LONGEST_LINE + 1 && line[LONGEST_LINE] == CR &&
                line[LONGEST_LINE + 1] == LF) {
                used += 2;
                mode = EOL_CRLF;
                cut = false;
            } else {
                length = used = long_line_cut(line, available);
            }
        } else if (at_end) {
            length = available; // the last line, without a line end; a CR stays in it
            used = available;
        } else {
            break;
        }
        if (!add(line, length, cut)) {
            rest = p;
            return OUT_OF_MEMORY;
        }
        p += used;
    }
    rest = p;
    return NEED_MORE;
}

// Cuts records of `record` bytes from data[start..end); the last one may be shorter.
template <typename Add>
Scan scan_records(Add&& add, const char* data, size_t start, size_t end, bool at_end, size_t record,
                  size_t& rest) {
    size_t p = start;
    while (p < end && (end - p >= record || at_end)) {
        size_t length = end - p < record ? end - p : record;
        if (!add(data + p, length, false)) {
            rest = p;
            return OUT_OF_MEMORY;
        }
        p += length;
    }
    rest = p;
    return NEED_MORE;
}
