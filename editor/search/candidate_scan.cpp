// Search-and-seize's look into a candidate file before it is opened.
#include "editor/search/candidate_scan.hpp"

#include "editor/keyboard/break_poll.hpp"
#include "editor/state/search_pattern.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/run_scan.hpp"
#include "platform/regular_file.hpp"

#include <cstring>

namespace {
// Static: every candidate is read into it in turn. A file that does not fit is read a part at
// a time, the last few bytes of a part coming again at the start of the next.
constexpr size_t BUFFER_SIZE = 256 * 1024;
char buffer[BUFFER_SIZE];

// The look for the pattern as a file of one encoding holds it. One compared a character at a
// time is not looked for in the bytes: the file is loaded, and its loading scans it.
Candidate look(const char* name, const SearchPattern& pattern, bool records) {
    RegularFile file;
    const RegularFile::Opened opened = file.open(name);
    if (opened != RegularFile::OPENED)
        return opened == RegularFile::NOT_REGULAR ? Candidate::NOT_REGULAR : Candidate::UNREAD;
    if (records || pattern.by_character != 0)
        return Candidate::WITH;
    BytePattern bytes;
    if (!make_byte_pattern(pattern, ignoring_case(), bytes))
        return Candidate::WITHOUT;
    FileMatch match(bytes);
    size_t kept = 0;
    for (;;) {
        const long n = file.read(buffer + kept, BUFFER_SIZE - kept);
        if (n < 0)
            return Candidate::UNREAD;
        const size_t size = kept + static_cast<size_t>(n);
        const bool at_end = size < BUFFER_SIZE;
        if (match.holds(buffer, size, at_end, kept))
            return Candidate::WITH;
        if (at_end)
            return Candidate::WITHOUT;
        // A long file can be stopped by the break key, as its loading can: that says so.
        if (break_pressed())
            return Candidate::UNREAD;
        std::memmove(buffer, buffer + size - kept, kept);
    }
}
} // namespace

Candidate scan_candidate(const char* name, const SearchPattern& pattern, bool records) {
    // Which encoding the file has is known only once it is loaded: the bytes are looked for
    // as either would hold them.
    const SearchPattern& as_utf8 = pattern_in_file(pattern, true);
    const SearchPattern& as_cp437 = pattern_in_file(pattern, false);
    const Candidate first = look(name, as_utf8, records);
    if (first != Candidate::WITHOUT || as_cp437.length == 0 ||
        (as_cp437.length == as_utf8.length &&
         std::memcmp(as_cp437.text, as_utf8.text, static_cast<size_t>(as_utf8.length)) == 0))
        return first;
    return look(name, as_cp437, records);
}
