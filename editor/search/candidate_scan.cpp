// Search-and-seize's look into a candidate file before it is opened.
#include "editor/search/candidate_scan.hpp"

#include "editor/keyboard/break_poll.hpp"
#include "editor/state/search_pattern.hpp"
#include "editor/text/run_scan.hpp"
#include "platform/regular_file.hpp"

#include <cstring>

namespace {
// Static: every candidate is read into it in turn. A file that does not fit is read a part at
// a time, the last few bytes of a part coming again at the start of the next.
constexpr size_t BUFFER_SIZE = 256 * 1024;
char buffer[BUFFER_SIZE];
} // namespace

Candidate scan_candidate(const char* name, const SearchPattern& pattern, bool records) {
    RegularFile file;
    const RegularFile::Opened opened = file.open(name);
    if (opened != RegularFile::OPENED)
        return opened == RegularFile::NOT_REGULAR ? Candidate::NOT_REGULAR : Candidate::UNREAD;
    if (records)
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
