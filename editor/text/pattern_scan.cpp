// Scanning stored lines for a search pattern: runs of lines that lie in place as loaded by
// the byte scans of run_scan, every other line by itself with the skip tables.
#include "editor/text/pattern_scan.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/run_scan.hpp"
#include "platform/cp437.hpp"
#include "platform/locale.hpp"
#include "platform/unicode.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Runs start short, so that a match a few lines on (a replace run meets one after another)
// costs a few lines' walk, and grow to a size whose records stay in the cache.
constexpr size_t FIRST_RUN = 16;
constexpr size_t LONGEST_RUN = 4096;

// The caller must make sure that length bytes are readable at text; no line end is checked here.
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

// The code point at i of a UTF-8 text and its bytes; a byte that starts no sequence is one
// raw-byte character.
int code_at(const uint8_t* text, int length, int i, char32_t& code) {
    if (text[i] < 0x80) {
        code = text[i];
        return 1;
    }
    size_t used = 1;
    if (decode_utf8(text + i, static_cast<size_t>(length - i), code, used) != Utf8::OK) {
        code = raw_byte_character(text[i]);
        return 1;
    }
    return static_cast<int>(used);
}

char32_t folded(char32_t c) {
    return c < 0x80 ? fold_case(static_cast<uint8_t>(c), true) : fold_case(c);
}

char32_t glyph(uint8_t byte) {
    // The code page's FF is the no-break space it shows as a blank.
    return byte < 0x80 ? byte : byte == 0xFF ? U'\u00A0' : cp437_to_unicode(byte);
}

// A pattern as the character-by-character comparison sees it: its code points, folded.
struct FoldedText {
    int count = 0;
    char32_t code[PATTERN_BYTES];
    // An ASCII character folds to ASCII only: a folded character beyond it is never matched in
    // a line of ASCII, which is passed over at a glance.
    bool beyond_ascii = false;
    explicit FoldedText(const SearchPattern& p) {
        const auto* t = reinterpret_cast<const uint8_t*>(p.text);
        for (int i = 0; i < p.length; ++count) {
            char32_t c = 0;
            i += code_at(t, p.length, i, c);
            code[count] = folded(c);
            beyond_ascii = beyond_ascii || code[count] >= 0x80;
        }
    }
};

// The bytes of the match at i, or -1.
int folded_match(const FoldedText& p, const uint8_t* text, int length, int i) {
    int k = i;
    for (int j = 0; j < p.count; ++j) {
        if (k >= length)
            return -1;
        char32_t c = 0;
        const int n = code_at(text, length, k, c);
        if (folded(c) != p.code[j])
            return -1;
        k += n;
    }
    return k - i;
}

// In one line of a UTF-8 file, by characters: the leftmost match starting at from or after
// (forward), or the rightmost one starting at from or before (backward); its start, or -1.
// A match starts and ends between characters.
int by_character_in_line(const FoldedText& p, const LineNode* line, int from, bool forward) {
    const uint8_t* text = bytes(line);
    const int length = line->length();
    if (p.beyond_ascii && ascii_text(line->text(), length))
        return -1;
    int last = -1;
    for (int i = 0; i < length && (forward || i <= from);) {
        if ((!forward || i >= from) && folded_match(p, text, length, i) >= 0) {
            if (forward)
                return i;
            last = i;
        }
        char32_t c = 0;
        i += code_at(text, length, i, c);
    }
    return last;
}

// Whether a UTF-8 text holds a character beyond ASCII that case folding may make equal to
// another: then it is compared a character at a time.
bool has_cased_characters(const char* text, int length) {
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    for (int i = 0; i < length;) {
        char32_t c = 0;
        i += code_at(t, length, i, c);
        if (c >= 0x80 && !is_raw_byte_character(c) &&
            (is_letter(c) || fold_case(c) != c || upper_case(c) != c || lower_case(c) != c))
            return true;
    }
    return false;
}

// The entry of c and of every byte that compares equal to it.
void set_entry(int16_t* table, uint8_t c, int value, bool ignore) {
    const FoldedByte f = folded_byte(c, ignore);
    table[f.value] = static_cast<int16_t>(value);
    table[f.value & ~f.mask] = static_cast<int16_t>(value);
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

// The scans of a pattern compared by characters, line by line: forward from column on, backward
// from the starts at or before column + 1 - length (a match may be shorter than the pattern,
// so every start of a line before it is one).
template <bool FORWARD>
LineNode* scan_by_character(const SearchPattern& pattern, LineCursor& at, int& column) {
    const int L = pattern.length;
    if (L <= 0 || ends_scan(at.line))
        return nullptr;
    const FoldedText chars(pattern);
    LineCursor c = at;
    int from = FORWARD ? std::max(column, 0) : std::min(column + 1 - L, c.line->length() - 1);
    for (;;) {
        const int found = by_character_in_line(chars, c.line, from, FORWARD);
        if (found >= 0) {
            at = c;
            column = found;
            return c.line;
        }
        if (ends_scan(FORWARD ? c.line->next() : c.line->prev()))
            return nullptr;
        FORWARD ? c.down() : c.up();
        from = FORWARD ? 0 : c.line->length() - 1;
    }
}

template <bool FORWARD>
LineNode* scan_pattern(const SearchPattern& pattern, LineCursor& at, int& column,
                       const BytePattern* runs) {
    if (pattern.by_character != 0)
        return scan_by_character<FORWARD>(pattern, at, column);
    return scan_lines<FORWARD>(pattern, at, column, runs);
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

void build_skip_tables(SearchPattern& pattern, bool ignore) {
    const int L = pattern.length;
    const auto* p = reinterpret_cast<const uint8_t*>(pattern.text);
    for (int c = 0; c < 256; ++c) {
        pattern.forward_skip[c] = static_cast<int16_t>(L);
        pattern.backward_skip[c] = static_cast<int16_t>(-L);
    }
    for (int i = 0; i < L; ++i)
        set_entry(pattern.forward_skip, p[i], L - 1 - i, ignore);
    for (int i = L - 1; i >= 0; --i)
        set_entry(pattern.backward_skip, p[i], -i, ignore);
    const uint8_t last = fold_case(p[L - 1], ignore);
    int d = 1;
    while (d < L && fold_case(p[L - 1 - d], ignore) != last)
        ++d;
    pattern.forward_rematch = static_cast<int16_t>(d);
    const uint8_t first = fold_case(p[0], ignore);
    int j = 1;
    while (j < L && fold_case(p[j], ignore) != first)
        ++j;
    pattern.backward_rematch = static_cast<int16_t>(-j);
}

int convert_text(const char* text, int length, bool from_utf8, bool to_utf8, char* out,
                 char32_t& missing) {
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    int n = 0;
    for (int i = 0; i < length;) {
        if (t[i] < 0x80 || from_utf8 == to_utf8) {
            out[n++] = text[i++];
        } else if (!from_utf8) {
            n += static_cast<int>(encode_utf8(glyph(t[i]), out + n));
            ++i;
        } else {
            char32_t c = 0;
            uint8_t byte = 0;
            const int used = code_at(t, length, i, c);
            if (is_raw_byte_character(c)) {
                byte = t[i];
            } else if (!cp437_from_unicode(c, byte)) {
                missing = c;
                return -1;
            }
            out[n++] = static_cast<char>(byte);
            i += used;
        }
    }
    return n;
}

bool typed_as_utf8() {
    static const bool utf8 = locale_is_utf8();
    return utf8;
}

const SearchPattern& pattern_in_file(const SearchPattern& typed, bool utf8) {
    return pattern_in_file(typed, typed_as_utf8(), utf8);
}

const SearchPattern& pattern_in_file(const SearchPattern& typed, bool from_utf8, bool utf8) {
    if (!utf8 && !from_utf8)
        return typed;
    // One form for each encoding, made again only for another pattern or case: a replace run
    // asks for it at every occurrence.
    struct Kept {
        SearchPattern form;
        char typed[PATTERN_BYTES]; // what it was made from
        int typed_length;
        bool from_utf8;
        bool ignore;
        bool made = false;
    };
    static Kept kept[2];
    Kept& k = kept[utf8 ? 1 : 0];
    const bool ignore = ignoring_case();
    const int length = std::max<int>(typed.length, 0);
    if (k.made && k.from_utf8 == from_utf8 && k.ignore == ignore && k.typed_length == length &&
        k.form.undefined == typed.undefined &&
        std::memcmp(k.typed, typed.text, static_cast<size_t>(length)) == 0)
        return k.form;
    k.made = true;
    k.from_utf8 = from_utf8;
    k.ignore = ignore;
    k.typed_length = length;
    std::memcpy(k.typed, typed.text, static_cast<size_t>(length));
    SearchPattern& form = k.form;
    form = SearchPattern{};
    form.undefined = typed.undefined;
    char32_t missing = 0;
    const int n = convert_text(typed.text, length, from_utf8, utf8, form.text, missing);
    form.length = static_cast<int16_t>(std::max(n, 0));
    form.text[form.length] = '\0';
    form.utf8 = utf8 ? 1 : 0;
    form.by_character = utf8 && ignore && has_cased_characters(form.text, form.length) ? 1 : 0;
    if (form.length > 0)
        build_skip_tables(form, ignore);
    return form;
}

int code_point_at(const char* text, int length, int index, char32_t& code) {
    return code_at(reinterpret_cast<const uint8_t*>(text), length, index, code);
}

char32_t code_page_character(uint8_t byte) {
    return glyph(byte);
}

char32_t fold_code_point(char32_t c) {
    return folded(c);
}

int match_length(const SearchPattern& pattern, const char* text, int length, int column) {
    if (pattern.by_character == 0) [[likely]]
        return pattern.length;
    const FoldedText chars(pattern);
    return std::max(folded_match(chars, reinterpret_cast<const uint8_t*>(text), length, column), 0);
}

LineNode* scan_forward(LineNode* start, int32_t& line_number, int& column) {
    return with_find_pattern<scan_forward>(start, line_number, column);
}

LineNode* scan_forward(const SearchPattern& pattern, LineCursor& at, int& column) {
    if (pattern.by_character != 0)
        return scan_by_character<true>(pattern, at, column);
    BytePattern bytes;
    return scan_lines<true>(pattern, at, column, byte_pattern(pattern, bytes));
}

LineNode* scan_forward_by_line(const SearchPattern& pattern, LineCursor& at, int& column) {
    return scan_pattern<true>(pattern, at, column, nullptr);
}

LineNode* scan_backward(LineNode* start, int32_t& line_number, int& column) {
    return with_find_pattern<scan_backward>(start, line_number, column);
}

LineNode* scan_backward(const SearchPattern& pattern, LineCursor& at, int& column) {
    if (pattern.by_character != 0)
        return scan_by_character<false>(pattern, at, column);
    BytePattern bytes;
    return scan_lines<false>(pattern, at, column, byte_pattern(pattern, bytes));
}

LineNode* scan_backward_by_line(const SearchPattern& pattern, LineCursor& at, int& column) {
    return scan_pattern<false>(pattern, at, column, nullptr);
}
