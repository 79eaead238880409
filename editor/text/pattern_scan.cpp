// Scanning stored lines for a search pattern with its skip tables.
#include "editor/text/pattern_scan.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"

#include <algorithm>

namespace {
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
} // namespace

bool ignoring_case() {
    return mode_settings.InitialCaseMode == IGNORE;
}

LineNode* scan_forward(LineNode* start, int32_t& line_number, int& column) {
    LineCursor at{start, line_number, 0};
    LineNode* found = scan_forward(editor_status.find_pattern, at, column);
    if (found != nullptr)
        line_number = at.number;
    return found;
}

LineNode* scan_forward(const SearchPattern& pattern, LineCursor& at, int& column) {
    const int L = pattern.length;
    if (L <= 0 || ends_scan(at.line))
        return nullptr;
    const bool ignore = ignoring_case();
    LineCursor c = at;
    int e = std::max(column, 0) + L - 1;
    int r = c.line->length() - e; // positions from e to the line's end
    for (;;) {
        const uint8_t* text = bytes(c.line);
        while (r > 0) {
            int s = pattern.forward_skip[text[e]];
            if (s != 0) {
                e += s;
                r -= s;
                continue;
            }
            if (same_text(text + e - L + 1, pattern.text, L, ignore)) {
                at = c;
                column = e - L + 1;
                return c.line;
            }
            e += pattern.forward_rematch;
            r -= pattern.forward_rematch;
        }
        if (ends_scan(c.line->next()))
            return nullptr;
        c.down();
        e = L - 1;
        r = c.line->length() - e;
    }
}

LineNode* scan_backward(LineNode* start, int32_t& line_number, int& column) {
    LineCursor at{start, line_number, 0};
    LineNode* found = scan_backward(editor_status.find_pattern, at, column);
    if (found != nullptr)
        line_number = at.number;
    return found;
}

LineNode* scan_backward(const SearchPattern& pattern, LineCursor& at, int& column) {
    const int L = pattern.length;
    if (L <= 0 || ends_scan(at.line))
        return nullptr;
    const bool ignore = ignoring_case();
    LineCursor c = at;
    // A candidate reaching past the line's end cannot match.
    int e = std::min(column + 1 - L, c.line->length() - L);
    int r = e + 1; // positions from e back to the line's start
    for (;;) {
        const uint8_t* text = bytes(c.line);
        while (r > 0) {
            int s = pattern.backward_skip[text[e]];
            if (s != 0) {
                e += s;
                r += s;
                continue;
            }
            if (same_text(text + e, pattern.text, L, ignore)) {
                at = c;
                column = e;
                return c.line;
            }
            e += pattern.backward_rematch;
            r += pattern.backward_rematch;
        }
        if (ends_scan(c.line->prev()))
            return nullptr;
        c.up();
        e = c.line->length() - L;
        r = e + 1;
    }
}
