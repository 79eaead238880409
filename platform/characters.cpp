// The characters of a text: bytes, cells and columns.
#include "platform/characters.hpp"

#include "platform/unicode.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace {
// One code point at index: its bytes and value, or one raw byte.
int decode_at(const char* text, int length, int index, char32_t& code, bool& raw) {
    // The index must lie inside the text, since the first byte is read before any length check.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text) + index;
    if (bytes[0] < 0x80) {
        code = bytes[0];
        raw = false;
        return 1;
    }
    size_t used = 1;
    // Whatever the decoder does not accept counts as a single raw byte, with the byte's value as
    // its code. A scan therefore moves on by at least one byte, and the next byte gets its own
    // try.
    if (decode_utf8(bytes, static_cast<size_t>(length - index), code, used) != Utf8::OK) {
        code = bytes[0];
        raw = true;
        return 1;
    }
    raw = false;
    return static_cast<int>(used);
}

// True for 80h to BFh, the bytes that can only stand inside a UTF-8 sequence.
bool continuation(const char* text, int index) {
    return (static_cast<uint8_t>(text[index]) & 0xC0) == 0x80;
}
} // namespace

// The character at index together with the marks that join it. The index must be inside the text;
// without utf8 each byte is a character of one cell.
TextChar text_char(const char* text, int length, int index, bool utf8) {
    const auto byte = static_cast<uint8_t>(text[index]);
    if (!utf8 || byte < 0x80) {
        // A shortcut for plain text: an ASCII byte before another ASCII byte, or at the end, has
        // no mark to gather. An "e" before CCh 81h goes on, because U+0301 may join it.
        if (!utf8 || index + 1 >= length || static_cast<uint8_t>(text[index + 1]) < 0x80)
            return {1, 1, byte, false};
    }
    char32_t code = 0;
    bool raw = false;
    int n = decode_at(text, length, index, code, raw);
    // At least one cell, so that a mark with nothing before it to join still has a column.
    TextChar c{n, raw ? 1 : std::max(char_cells(code), 1), code, raw};
    // The marks that follow draw with it.
    while (!raw && index + c.bytes < length) {
        char32_t mark = 0;
        bool mark_raw = false;
        int m = decode_at(text, length, index + c.bytes, mark, mark_raw);
        if (mark_raw || !joins_previous(mark))
            break;
        // Marks add bytes but no cells: "e" with U+0301 is three bytes in one cell.
        c.bytes += m;
    }
    return c;
}

// Positions outside the text count one each, so stepping past the line's end still advances.
int next_char(const char* text, int length, int index, bool utf8) {
    if (index >= length || index < 0)
        return index + 1;
    return index + text_char(text, length, index, utf8).bytes;
}

// The start of the character that holds the byte at index. An index of 0, or one at or past the
// end, comes back unchanged.
int char_start(const char* text, int length, int index, bool utf8) {
    if (!utf8 || index >= length || index <= 0)
        return index;
    // Back over continuation bytes (a sequence is at most 4 bytes), then forward by whole
    // characters from a point no character straddles: the start of the line, or an ASCII byte.
    int from = index;
    while (from > 0 && index - from < 4 && continuation(text, from))
        --from;
    while (from > 0 && static_cast<uint8_t>(text[from - 1]) >= 0x80)
        --from; // marks may join what stands before them
    if (from > 0)
        --from; // the ASCII byte a mark could join
    int i = from;
    // In "xe" followed by CCh 81h, index 3 backs up to 1; the character there ends at 4, beyond
    // the index, so 1 is returned. Each step takes at least one byte, so the walk ends.
    for (;;) {
        int next = i + text_char(text, length, i, utf8).bytes;
        if (next > index)
            return i;
        i = next;
    }
}

// Beyond the end it goes back one position at a time; from the end itself it finds the character
// that holds the last byte.
int prev_char(const char* text, int length, int index, bool utf8) {
    if (index <= 0)
        return 0;
    if (index > length)
        return index - 1;
    return char_start(text, length, index - 1, utf8);
}

int column_at(const char* text, int length, int index, bool utf8) {
    if (!utf8 || text == nullptr)
        return index;
    int column = 0;
    int i = 0;
    while (i < index && i < length) {
        TextChar c = text_char(text, length, i, utf8);
        if (i + c.bytes > index)
            break; // index inside this character: it is shown where the character is
        column += c.cells;
        i += c.bytes;
    }
    // Each position past the end adds a column: three one-cell bytes and index 5 give 3 + 2. After
    // the break above this adds 0.
    return column + std::max(index - std::max(i, length), 0);
}

// The reverse of column_at: a column in the second cell of a wide character gives that character's
// first byte.
int index_at(const char* text, int length, int column, bool utf8) {
    if (!utf8 || text == nullptr)
        return column;
    int reached = 0;
    int i = 0;
    while (i < length) {
        TextChar c = text_char(text, length, i, utf8);
        if (reached + c.cells > column)
            return i;
        reached += c.cells;
        i += c.bytes;
    }
    // The line ends before the column, so the result exceeds length by the blank columns between:
    // four cells of text and column 6 give length + 2.
    return length + (column - reached);
}

// Going to the index and back moves a column inside a wide character to its first cell: column 1
// over a two-cell character at the line's start becomes 0.
int cursor_column(const char* text, int length, int column, bool utf8) {
    if (!utf8)
        return column;
    return column_at(text, length, index_at(text, length, column, utf8), utf8);
}

int text_cells(const char* text, int length, bool utf8) {
    return column_at(text, length, length, utf8);
}

// The largest cut not above limit that splits no character: with a character in bytes 2 to 4, a
// limit of 4 gives 2.
int cut_between(const char* text, int length, int limit, bool utf8) {
    if (limit >= length)
        return length;
    if (limit <= 0)
        return 0;
    return char_start(text, length, limit, utf8);
}

// Writes exactly width cells, with blanks past the line's end, and returns the bytes written. With
// utf8 these may exceed width, so out needs room for multibyte characters and their marks; no NUL
// is added.
int cells_between(const char* text, int length, int column, int width, bool utf8, char* out) {
    int n = 0;
    if (width <= 0)
        return 0;
    if (!utf8) {
        for (int c = column; c < column + width; ++c)
            out[n++] = c < length ? text[c] : ' ';
        return n;
    }
    const int end = column + width;
    int i = index_at(text, length, column, utf8);
    int at = column_at(text, length, i, utf8);
    if (at < column && i < length) {
        // A wide character the left edge cuts through: its cells inside are blanks.
        TextChar c = text_char(text, length, i, utf8);
        i += c.bytes;
        at += c.cells;
        for (int x = column; x < at && x < end; ++x)
            out[n++] = ' ';
    }
    while (at < end) {
        if (i >= length) {
            out[n++] = ' ';
            ++at;
            continue;
        }
        TextChar c = text_char(text, length, i, utf8);
        // A two-cell character with one cell left becomes one blank, so the output does not grow
        // wider than asked.
        if (at + c.cells > end) {
            for (; at < end; ++at)
                out[n++] = ' '; // cut by the right edge
            break;
        }
        for (int k = 0; k < c.bytes; ++k)
            out[n++] = text[i + k];
        at += c.cells;
        i += c.bytes;
    }
    return n;
}

// Gathers all bytes with OR and tests the high bits once at the end. Empty text counts as ASCII.
bool ascii_text(const char* text, int length) {
    uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        any |= word;
    }
    for (; i < length; ++i)
        any |= static_cast<uint8_t>(text[i]);
    return (any & 0x8080808080808080u) == 0;
}

// Here text points at the character itself, not at its line. The first decode steps over the base
// character; the result is the number of marks stored, at most max, not the number present.
int char_marks(const char* text, const TextChar& c, char32_t* marks, int max) {
    if (c.raw)
        return 0;
    char32_t code = 0;
    bool raw = false;
    int at = decode_at(text, c.bytes, 0, code, raw);
    int count = 0;
    while (at < c.bytes) {
        at += decode_at(text, c.bytes, at, code, raw);
        if (count < max)
            marks[count++] = code;
    }
    return count;
}
