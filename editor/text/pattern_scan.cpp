// Scanning stored lines for a search pattern: runs of lines that lie in place as loaded by
// the byte scans of run_scan, every other line by itself with the skip tables.
#include "editor/text/pattern_scan.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/run_scan.hpp"

#include <algorithm>

namespace {
// Runs start short, so that a match a few lines on (a replace run meets one after another)
// costs a few lines' walk, and grow to a size whose records stay in the cache.
constexpr size_t FIRST_RUN = 16;
constexpr size_t LONGEST_RUN = 4096;

bool same_text(const uint8_t* text, const char* pattern, int length, bool ignore) {
    for (int i = 0; i < length; ++i)
        if (fold_case(text[i], ignore) != fold_case(static_cast<uint8_t>(pattern[i]), ignore))
            return false;
    return true;
}

const uint8_t* bytes(const LineNode* line) {
    return reinterpret_cast<const uint8_t*>(line->text());
}

// The wrapped passes mark a stop line with length -1 for the time of a scan.
bool ends_scan(const LineNode* line) {
    return line == nullptr || is_sentinel(line);
}

// In one line, the leftmost match whose last character is at e or after: its start, or -1.
int forward_in_line(const SearchPattern& pattern, bool ignore, const LineNode* line, int e) {
    const int L = pattern.length;
    const uint8_t* text = bytes(line);
    int r = line->length() - e; // positions from e to the line's end
    while (r > 0) {
        int s = pattern.forward_skip[text[e]];
        if (s != 0) {
            e += s;
            r -= s;
            continue;
        }
        if (same_text(text + e - L + 1, pattern.text, L, ignore))
            return e - L + 1;
        e += pattern.forward_rematch;
        r -= pattern.forward_rematch;
    }
    return -1;
}

// In one line, the rightmost match starting at e or before: its start, or -1.
int backward_in_line(const SearchPattern& pattern, bool ignore, const LineNode* line, int e) {
    const uint8_t* text = bytes(line);
    int r = e + 1; // positions from e back to the line's start
    while (r > 0) {
        int s = pattern.backward_skip[text[e]];
        if (s != 0) {
            e += s;
            r += s;
            continue;
        }
        if (same_text(text + e, pattern.text, pattern.length, ignore))
            return e;
        e += pattern.backward_rematch;
        r += pattern.backward_rematch;
    }
    return -1;
}

// Both directions' scans: the start line from column on by itself, then each further line,
// whole, in the runs it starts when `runs` is given, else by itself.
template <bool FORWARD>
LineNode* scan_lines(const SearchPattern& pattern, LineCursor& at, int& column,
                     const BytePattern* runs) {
    const int L = pattern.length;
    if (L <= 0 || ends_scan(at.line))
        return nullptr;
    const bool ignore = ignoring_case();
    LineCursor c = at;
    size_t most = FIRST_RUN;
    // The first candidate: forward where its last character is, backward where its first is
    // (one reaching past the line's end cannot match).
    int e = FORWARD ? std::max(column, 0) + L - 1 : std::min(column + 1 - L, c.line->length() - L);
    for (;;) {
        const int found = FORWARD ? forward_in_line(pattern, ignore, c.line, e)
                                  : backward_in_line(pattern, ignore, c.line, e);
        if (found >= 0) {
            at = c;
            column = found;
            return c.line;
        }
        for (;;) {
            if (ends_scan(FORWARD ? c.line->next() : c.line->prev()))
                return nullptr;
            FORWARD ? c.down() : c.up();
            if (runs == nullptr)
                break;
            int col = 0;
            const RunScan scan = FORWARD ? scan_run_forward(*runs, c, col, most)
                                         : scan_run_backward(*runs, c, col, most);
            if (scan == RunScan::NO_RUN)
                break;
            if (scan == RunScan::FOUND) {
                at = c;
                column = col;
                return c.line;
            }
            most = std::min(most * 2, LONGEST_RUN);
        }
        e = FORWARD ? L - 1 : c.line->length() - L;
    }
}

// A scan for find_pattern from a line and its number.
template <LineNode* (*SCAN)(const SearchPattern&, LineCursor&, int&)>
LineNode* with_find_pattern(LineNode* start, int32_t& line_number, int& column) {
    LineCursor at{start, line_number, 0};
    LineNode* found = SCAN(editor_status.find_pattern, at, column);
    if (found != nullptr)
        line_number = at.number;
    return found;
}

// The pattern for the byte scans, or null when there is none to scan for.
const BytePattern* byte_pattern(const SearchPattern& pattern, BytePattern& bytes) {
    return make_byte_pattern(pattern, ignoring_case(), bytes) ? &bytes : nullptr;
}
} // namespace

bool ignoring_case() {
    return mode_settings.InitialCaseMode == IGNORE;
}

LineNode* scan_forward(LineNode* start, int32_t& line_number, int& column) {
    return with_find_pattern<scan_forward>(start, line_number, column);
}

LineNode* scan_forward(const SearchPattern& pattern, LineCursor& at, int& column) {
    BytePattern bytes;
    return scan_lines<true>(pattern, at, column, byte_pattern(pattern, bytes));
}

LineNode* scan_forward_by_line(const SearchPattern& pattern, LineCursor& at, int& column) {
    return scan_lines<true>(pattern, at, column, nullptr);
}

LineNode* scan_backward(LineNode* start, int32_t& line_number, int& column) {
    return with_find_pattern<scan_backward>(start, line_number, column);
}

LineNode* scan_backward(const SearchPattern& pattern, LineCursor& at, int& column) {
    BytePattern bytes;
    return scan_lines<false>(pattern, at, column, byte_pattern(pattern, bytes));
}

LineNode* scan_backward_by_line(const SearchPattern& pattern, LineCursor& at, int& column) {
    return scan_lines<false>(pattern, at, column, nullptr);
}
