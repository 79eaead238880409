// Scanning stored lines for a search pattern: lines that lie in place as loaded by the byte
// scans of run_scan, every other line by itself with the skip tables. Matches never span two
// lines; the line buffer must have been stored first. The one place that says how letters
// compare (fold_case).
#pragma once

#include "editor/state/records.hpp"
#include "editor/state/search_pattern.hpp"
#include "editor/text/line_cursor.hpp"

#include <cstdint>

// The search case: 1 letters compare without regard to case, 2 exactly.
enum SearchCase : int16_t { IGNORE = 1, MATCH = 2 };

// A byte as the comparison sees it: under IGNORE an ASCII capital becomes its small letter;
// every other byte (128-255 included) is itself.
inline uint8_t fold_case(uint8_t c, bool ignore) {
    return ignore && c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
}

// A pattern byte as the vector scans look for it: the bytes x with (x | mask) == value are
// exactly those that fold_case makes equal to it. Change both together.
struct FoldedByte {
    uint8_t value;
    uint8_t mask;
};
inline FoldedByte folded_byte(uint8_t c, bool ignore) {
    const uint8_t f = fold_case(c, ignore);
    return ignore && f >= 'a' && f <= 'z' ? FoldedByte{f, 0x20} : FoldedByte{c, 0};
}

bool ignoring_case();

// The skip tables and rematch shifts of pattern from its text and length, letters compared
// with or without regard to case.
void build_skip_tables(SearchPattern& pattern, bool ignore);

// Converts a text of at most PATTERN_SIZE - 1 bytes from one encoding into the bytes a file of
// the other holds it as, into out (PATTERN_BYTES of room). A byte that starts no UTF-8 sequence
// stays itself. Returns the length, or -1 with the character in missing when code page 437
// lacks one.
int convert_text(const char* text, int length, bool from_utf8, bool to_utf8, char* out,
                 char32_t& missing);

// The typed pattern (in the locale's encoding) as a file of the given encoding is scanned for,
// under the current search case: typed itself when nothing changes (code page 437 both), else
// a form kept for that encoding until it is asked for another pattern or case. A form that can
// match nothing has length 0.
const SearchPattern& pattern_in_file(const SearchPattern& typed, bool utf8);
// The same with the encoding the text was typed in given.
const SearchPattern& pattern_in_file(const SearchPattern& typed, bool typed_utf8, bool utf8);
// Whether answers are typed as UTF-8 (the locale's character set), asked once.
bool typed_as_utf8();

// Characters as the comparisons of UTF-8 text see them: the code point at index and its
// bytes (a byte that starts no sequence is one raw-byte character), a code-page-437 byte as
// the character it shows, and a character folded by simple case folding.
int code_point_at(const char* text, int length, int index, char32_t& code);
char32_t code_page_character(uint8_t byte);
char32_t fold_code_point(char32_t c);

// The bytes of the match of pattern that starts at column of text (a character-by-character
// match may be longer or shorter than the pattern).
int match_length(const SearchPattern& pattern, const char* text, int length, int column);

// With find_pattern: from column of start on, the leftmost match, else the leftmost one on the
// nearest line after it; a line of length -1 ends the scan. On success column is the match's
// start and line_number has been counted on by each line passed. Null when nothing is found
// or the pattern is empty.
LineNode* scan_forward(LineNode* start, int32_t& line_number, int& column);
// The same from at, which on success is on the found line with its number and offset.
LineNode* scan_forward(const SearchPattern& pattern, LineCursor& at, int& column);

// With find_pattern: column is the index of the last character of the first candidate; the
// rightmost match starting at or before column + 1 - length, else the rightmost one on the
// nearest line before it. A line of length -1 ends the scan.
LineNode* scan_backward(LineNode* start, int32_t& line_number, int& column);
LineNode* scan_backward(const SearchPattern& pattern, LineCursor& at, int& column);

// The same two scans one line at a time with the skip tables, whether the lines lie in place
// or not: what the scans over runs of lines must agree with.
LineNode* scan_forward_by_line(const SearchPattern& pattern, LineCursor& at, int& column);
LineNode* scan_backward_by_line(const SearchPattern& pattern, LineCursor& at, int& column);
