// Finding a search pattern in long stretches of bytes, 64 starts at a time: in runs of lines that
// lie in place (records in a row, texts in file order in one shared block, as a load leaves them)
// and in a file's bytes as read. Candidates are the places where the pattern's first and last
// bytes stand; each is compared whole. The results are those of the per-line scans exactly.
#pragma once

#include "editor/state/search_pattern.hpp"
#include "editor/text/line_cursor.hpp"
#include "editor/text/pattern_scan.hpp"

#include <cstddef>
#include <cstdint>

// A pattern prepared for the byte scans under one search case.
struct BytePattern {
    int length = 0;
    bool ignore = false;
    FoldedByte first{};
    FoldedByte last{};
    uint8_t folded[PATTERN_BYTES]; // the text as fold_case makes it (length bytes)
};
// False for an empty pattern, which is never found.
bool make_byte_pattern(const SearchPattern& pattern, bool ignore, BytePattern& out);

// The instructions the byte scans use, from the plainest: the best the processor has unless
// a test asks for a plainer one. Returns the one in use from then on.
enum class ByteKernel { BYTES, SSE2, AVX2 };
ByteKernel use_byte_kernel(ByteKernel wanted);

// The first start s in [from, stop) at which the whole pattern stands, or null. Reads bytes of
// [from, end) only, and end must be at least stop + length - 1.
const uint8_t* next_match(const BytePattern& p, const uint8_t* from, const uint8_t* stop,
                          const uint8_t* end);
// The last start s in [stop, from] at which the whole pattern stands, or null. Reads bytes of
// [begin, from + length) only, and begin <= stop <= from.
const uint8_t* prev_match(const BytePattern& p, const uint8_t* from, const uint8_t* stop,
                          const uint8_t* begin);

// What a scan over a run of lines ended with.
enum class RunScan {
    FOUND,  // at is on the line of the match, column is its start
    PASSED, // no line of the run holds one: at is on the run's last line scanned
    NO_RUN, // at's line does not lie in place: nothing was scanned, nothing moved
};
// Over the whole texts of at's line and of at most most - 1 lines after it that lie in place
// with it, up to a line of length -1: the leftmost match.
RunScan scan_run_forward(const BytePattern& p, LineCursor& at, int& column, size_t most);
// The same from at's line up over the lines before it: the rightmost match.
RunScan scan_run_backward(const BytePattern& p, LineCursor& at, int& column, size_t most);

// Whether a file's bytes, given a part at a time, hold the pattern within one of the text
// lines a load makes of them (line ends, the CR of a CR LF and the cuts of long lines as
// scan_text has them).
class FileMatch {
public:
    explicit FileMatch(const BytePattern& p) : m_p(p) {}
    // data[0, size) goes on from the bytes of the last call that were not kept; at_end:
    // nothing follows. True when a match stands in them. Otherwise keep is how many bytes at
    // the end of data are to come again at the start of the next part (at most the pattern's
    // length).
    bool holds(const char* data, size_t size, bool at_end, size_t& keep);

private:
    const BytePattern& m_p;
    int64_t m_offset = 0;     // in the file, of data[0]
    int64_t m_known = 0;      // an offset at or after m_offset ...
    int64_t m_line_start = 0; // ... and the start of the file line that holds it
};
