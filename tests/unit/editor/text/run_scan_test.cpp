// The byte scans and the scans over runs of lines in place: the same results as the scans
// line by line, on loaded files with line ends, CRs, cut lines and edits.
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/run_scan.hpp"
#include "editor/text/text_model.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {
// The pattern lives in editor_status, so the returned reference names shared state: the next call
// overwrites what an earlier reference shows. The case mode and the text must be stored before
// build_search_tables, which takes no arguments and so can take them from nowhere but that state.
// strcpy stops at a NUL, so text must not hold one.
const SearchPattern& set_pattern(const std::string& text, int16_t search_case) {
    mode_settings.InitialCaseMode = search_case;
    SearchPattern& p = editor_status.find_pattern;
    std::strcpy(p.text, text.c_str());
    p.undefined = 0;
    build_search_tables();
    return p;
}

// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. After a
// failure the caller still gets bytes and goes on.
BytePattern byte_pattern(const std::string& text, int16_t search_case) {
    BytePattern bytes;
    EXPECT_TRUE(make_byte_pattern(set_pattern(text, search_case), search_case == IGNORE, bytes));
    return bytes;
}

// The plain reference the fast scans are measured against. The caller keeps at + p.size() within
// text, as there is no bounds check. The casts to uint8_t keep bytes such as 0x82 from reaching
// fold_case as negative numbers.
bool naive_match(const std::string& text, size_t at, const std::string& p, bool ignore) {
    for (size_t i = 0; i < p.size(); ++i)
        if (fold_case(static_cast<uint8_t>(text[at + i]), ignore) !=
            fold_case(static_cast<uint8_t>(p[i]), ignore))
            return false;
    return true;
}

class RunScanTest : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }
    // Frees the file loaded last and no other, so a test that loads several must free the earlier
    // ones itself.
    void TearDown() override {
        if (m_file != nullptr)
            free_file(m_file);
    }
    // Overwrites m_file without freeing it. The expected 0 means that the whole file was loaded; a
    // load stopped by the memory budget returns 1.
    FileInfo* load(const std::string& bytes, int16_t mode = TEXT_MODE, int16_t record = 0) {
        write_file("input", bytes);
        m_file = new FileInfo{};
        EXPECT_EQ(load_file("input", m_file, mode, record), 0);
        return m_file;
    }

    ScratchDir m_dir;
    FileInfo* m_file = nullptr;
};

struct Found {
    // An empty Found, written {} in the tables of cases, therefore means that no match is
    // expected.
    int32_t line = 0; // 0: nothing
    int column = 0;
    int64_t offset = 0;
};

// The scans move the cursor and the column they are given to the match, so the result is read from
// at and column after the call. Both are local here, so the caller's start stays as it was. After
// a miss the moved cursor is dropped and an empty Found returned.
Found scan(const SearchPattern& p, FileInfo* file, int32_t line, int column, bool forward,
           bool by_line) {
    // Walking down from the start gives the cursor its line number and offset together. The loop
    // has no test for the end of the file, so line must exist.
    LineCursor at = file_start(file);
    while (at.number < line)
        at.down();
    LineNode* hit =
        forward ? (by_line ? scan_forward_by_line(p, at, column) : scan_forward(p, at, column))
                : (by_line ? scan_backward_by_line(p, at, column) : scan_backward(p, at, column));
    if (hit == nullptr)
        return {};
    EXPECT_EQ(hit, at.line);
    return {at.number, column, at.offset};
}

void expect_same(const Found& a, const Found& b) {
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.column, b.column);
    EXPECT_EQ(a.offset, b.offset);
}

void expect_byte_scans(const std::string& text) {
    for (int16_t search_case : {IGNORE, MATCH}) {
        const bool ignore = search_case == IGNORE;
        for (const std::string pattern : {"a", "ab", "aBa", "\x82\x82", "abab b", "AbBaAbBa"}) {
            const BytePattern p = byte_pattern(pattern, search_case);
            const auto* data = reinterpret_cast<const uint8_t*>(text.data());
            // The last place where the pattern still fits; text must be at least as long as the
            // pattern or this wraps round.
            const size_t last = text.size() - pattern.size();
            // Steps of 13 and 7 shift both limits against the 64-byte steps of the scans.
            for (size_t from = 0; from <= last; from += 13) {
                // stop is the first start not allowed, so last + 1 admits the last possible start,
                // and stop == from is an empty range that must give no match.
                for (size_t stop = from; stop <= last + 1; stop += 7) {
                    size_t want = stop;
                    for (size_t s = from; s < stop && want == stop; ++s)
                        if (naive_match(text, s, pattern, ignore))
                            want = s;
                    // Limits the start of a match to before stop, while its remaining bytes may
                    // run on to the end of the text.
                    const uint8_t* got =
                        next_match(p, data + from, data + stop, data + text.size());
                    EXPECT_EQ(got == nullptr ? stop : size_t(got - data), want)
                        << pattern << " forward " << from << ".." << stop;
                    // Backward from stop - 1 down to from.
                    if (stop == from)
                        continue;
                    size_t back = SIZE_MAX;
                    // The test compares before it decrements, so s runs from stop - 1 down to from
                    // and the loop also ends properly when from is 0.
                    for (size_t s = stop; s-- > from && back == SIZE_MAX;)
                        if (naive_match(text, s, pattern, ignore))
                            back = s;
                    got = prev_match(p, data + stop - 1, data + from, data);
                    EXPECT_EQ(got == nullptr ? SIZE_MAX : size_t(got - data), back)
                        << pattern << " backward " << from << ".." << stop;
                }
            }
        }
    }
}
} // namespace

TEST_F(RunScanTest, ByteScansFindTheFirstAndLastMatchBetweenTheirLimits) {
    // Lengths and places around the 64-byte steps, both cases, every pair of limits, with
    // each kernel the processor has.
    std::mt19937 random(7);
    // The fixed seed gives the same text in each run, and an alphabet of seven bytes makes short
    // matches frequent. 0x82 and 0x90 are there because folding must not confuse bytes above 127.
    std::string text(300, ' ');
    for (char& c : text)
        c = "aAbB\x82\x90 "[random() % 7];
    // The call returns the kernel really in use, which may be a lesser one than asked for; the
    // loop below skips a kernel by the same answer.
    const ByteKernel best = use_byte_kernel(ByteKernel::AVX2);
    for (ByteKernel kernel : {ByteKernel::BYTES, ByteKernel::SSE2, ByteKernel::AVX2}) {
        if (use_byte_kernel(kernel) != kernel)
            continue;
        SCOPED_TRACE(static_cast<int>(kernel));
        expect_byte_scans(text);
    }
    // The chosen kernel is shared state that outlasts this test, so the best one is put back.
    use_byte_kernel(best);
}

TEST_F(RunScanTest, LoadedLinesFindWhatTheLineScanFinds) {
    // A long line is cut after 1023 bytes. After 1020 dots "needle" is split into "nee" and "dle";
    // three dots more put it at column 0 of the next piece, with offset 1 + 1023 = 1024 when "q"
    // is the line before.
    const std::string dots(1020, '.');
    struct Case {
        const char* what;
        std::string bytes;
        std::string pattern;
        int16_t search_case;
        bool forward;
        int32_t start_line;
        int start_column;
        Found want;
    } cases[] = {
        {"never across a line end", "xa\nbx\n", "ab", MATCH, true, 1, 0, {}},
        {"the first line from the column",
         "needle needle\nx\n",
         "needle",
         MATCH,
         true,
         1,
         1,
         {1, 7, 0}},
        {"on a later line, with its offset",
         "a\n\nbb\nc needle\n",
         "needle",
         MATCH,
         true,
         1,
         0,
         {4, 2, 3}},
        {"the CR of a CR LF is no line's", "xa\r\nb\r\n", "a\r", MATCH, true, 1, 0, {}},
        {"a lone CR is", "q\nxa\rb\n", "a\r", MATCH, true, 1, 0, {2, 1, 1}},
        {"the last line keeps its CR", "q\nxa\r", "a\r", MATCH, true, 1, 0, {2, 1, 1}},
        {"not across the cut of a long line",
         "q\n" + dots + "needle\n",
         "needle",
         MATCH,
         true,
         1,
         0,
         {}},
        {"after the cut, on the second piece",
         "q\n" + dots + "...needle\n",
         "needle",
         MATCH,
         true,
         1,
         0,
         {3, 0, 1024}},
        {"a CR LF right at the cut ends the line",
         "q\n" + dots + "...\r\nab\n",
         "\r\na",
         MATCH,
         true,
         1,
         0,
         {}},
        {"letters fold under IGNORE", "q\nthe NeEdLe\n", "nEEDle", IGNORE, true, 1, 0, {2, 4, 1}},
        {"and not under MATCH", "q\nthe NeEdLe\n", "nEEDle", MATCH, true, 1, 0, {}},
        {"byte 130 is not byte 144", "q\n\x90\n", "\x82", IGNORE, true, 1, 0, {}},
        {"backward: the rightmost on the nearest line",
         "ab ab\nx\nab\n",
         "ab",
         MATCH,
         false,
         3,
         0,
         {1, 3, 0}},
        {"backward from the column", "ab ab ab\n", "ab", MATCH, false, 1, 5, {1, 3, 0}},
        {"backward, not across a line end", "xa\nbx\n", "ab", MATCH, false, 2, 1, {}},
        {"backward, not across the cut",
         "q\n" + dots + "needle\nx\n",
         "needle",
         MATCH,
         false,
         4,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_file != nullptr)
            free_file(m_file);
        FileInfo* file = load(c.bytes);
        const SearchPattern& p = set_pattern(c.pattern, c.search_case);
        const Found runs = scan(p, file, c.start_line, c.start_column, c.forward, false);
        // The fixed answer comes first, then the agreement of both scans; agreement alone would
        // let a mistake they share go by.
        expect_same(runs, c.want);
        expect_same(runs, scan(p, file, c.start_line, c.start_column, c.forward, true));
    }
}

TEST_F(RunScanTest, EditedLinesBreakRunsAndTheirOldTextIsNotFound) {
    std::string bytes;
    for (int i = 1; i <= 300; ++i)
        bytes += "line " + std::to_string(i) + (i == 50 || i == 120 ? " needle\n" : "\n");
    FileInfo* file = load(bytes);
    const SearchPattern& p = set_pattern("needle", IGNORE);
    BytePattern vector_pattern;
    ASSERT_TRUE(make_byte_pattern(p, true, vector_pattern));
    // Loaded lines lie in place: the run scan takes them.
    LineCursor at = file_start(file);
    int column = 0;
    EXPECT_EQ(scan_run_forward(vector_pattern, at, column, 16), RunScan::PASSED);
    EXPECT_EQ(at.number, 16);

    // Line 50 loses its needle (its old text stays in the block), line 120 goes, line 200
    // gets one of its own, and a new line before line 250 holds one too.
    ASSERT_EQ(set_line_text(file, line_at(file, 50), "line 50", 7), 0);
    LineNode* gone = line_at(file, 120);
    unlink_line(file, gone);
    // unlink_line and insert_line_before leave the count to the caller. It must be right here, as
    // the backward scan below starts at line_count.
    --file->line_count;
    // The text goes before its node, since the node holds the pointer to it.
    far_free(gone->text());
    far_free(gone);
    const std::string edited = "line 201 NEEDLE";
    ASSERT_EQ(set_line_text(file, line_at(file, 200), edited.data(), int(edited.size())), 0);
    int16_t status = 0;
    insert_line_before(file, line_at(file, 249), new_text_node("needle", 6, status));
    ++file->line_count;

    at = file_start(file);
    while (at.number < 200)
        at.down();
    column = 0;
    EXPECT_EQ(scan_run_forward(vector_pattern, at, column, 16), RunScan::NO_RUN);
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        const int32_t start = forward ? 1 : file->line_count;
        // A backward scan looks to the left of its column; 100 is past the end of these lines, so
        // the whole line is searched.
        const Found first = scan(p, file, start, forward ? 0 : 100, forward, false);
        EXPECT_EQ(first.line, forward ? 200 : 249);
        expect_same(first, scan(p, file, start, forward ? 0 : 100, forward, true));
        // Starts one line beyond the first hit, so that the same needle is not found again.
        const Found second =
            scan(p, file, first.line + (forward ? 1 : -1), forward ? 0 : 100, forward, false);
        EXPECT_EQ(second.line, forward ? 249 : 200);
        expect_same(second, scan(p, file, first.line + (forward ? 1 : -1), forward ? 0 : 100,
                                 forward, true));
    }
}

TEST_F(RunScanTest, AStopLineEndsTheScanInsideARun) {
    FileInfo* file = load("a\nb\nc\nneedle\nd\n");
    const SearchPattern& p = set_pattern("needle", MATCH);
    LineNode* stop = line_at(file, 3);
    stop->set_length(-1);
    EXPECT_EQ(scan(p, file, 1, 0, true, false).line, 0);
    EXPECT_EQ(scan(p, file, 5, 0, false, false).line, 4);
    // 1 is the true length of "c"; with it back, the same forward scan reaches the needle.
    stop->set_length(1);
    EXPECT_EQ(scan(p, file, 1, 0, true, false).line, 4);
}

TEST_F(RunScanTest, RecordsOfABinaryLoadAreARunWithoutLineEnds) {
    FileInfo* file = load("abcdefgh\nijkl", BINARY_MODE, 4); // abcd efgh \nijk l
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        const int32_t start = forward ? 1 : 4;
        // "cdef" stands unbroken in the block but crosses from record 1 to record 2, so it is no
        // match.
        const SearchPattern& across = set_pattern("cdef", MATCH);
        EXPECT_EQ(scan(across, file, start, 0, forward, false).line, 0);
        // This overwrites the pattern that across refers to, so each pattern is scanned for before
        // the next is set.
        const SearchPattern& within = set_pattern("h\ni", MATCH); // a record is not a line
        EXPECT_EQ(scan(within, file, start, 0, forward, false).line, 0);
        const SearchPattern& inside = set_pattern("\nij", MATCH);
        // Record 3 is "\nijk", after two records of 4 bytes: column 0, offset 8.
        expect_same(scan(inside, file, start, 0, forward, false), {3, 0, 8});
    }
}

TEST_F(RunScanTest, FileMatchAgreesWithTheLoadWhateverTheParts) {
    // A UTF-8 sequence has at most 4 bytes, so the cut at 1023 can move back to 1020 at the
    // furthest. "needle" from 1018 is split by any cut in that range, but from 1020 it would stay
    // whole if the cut moved there, hence MAY.
    const std::string dots(1020, '.');
    // MAY: the load finds no match, and the look may still send the file to be loaded: the
    // cuts of a long line move back to the start of a UTF-8 sequence they would split.
    enum Look { NO, YES, MAY };
    struct Case {
        std::string bytes;
        std::string pattern;
        Look look;
    } cases[] = {
        {"xa\nbx\n", "ab", NO},
        {"xa\nbx\nzab", "ab", YES},
        {"xa\r\nb", "a\r", NO},
        {"xa\rb", "a\r", YES},
        {"xa\r", "a\r", YES},
        {std::string(1018, '.') + "needle\n", "needle", NO}, // surely across the first cut
        {dots + "needle\n", "needle", MAY},
        {dots + "...needle\n", "needle", YES},
        {"q\n" + dots + "needle", "needle", MAY},
        {dots + "...\r\nab", "\r\na", NO},
        {dots + "...." + dots + "needle", "needle", MAY}, // across the second cut
        {dots + "...." + dots + "..needle", "needle", YES},
        // A sequence the first cut would split begins the second piece.
        {dots + "..\xC3\xA9xyz", "\xC3\xA9xyz", YES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " in " + std::to_string(c.bytes.size()) + " bytes");
        const BytePattern p = byte_pattern(c.pattern, MATCH);
        // The answer must not depend on how the bytes arrive: parts of 1 put a boundary between
        // all bytes, the last size gives the file in one piece.
        for (size_t part : {size_t{1}, size_t{3}, size_t{7}, c.bytes.size()}) {
            FileMatch match(p);
            std::string window;
            bool holds = false;
            for (size_t at = 0; !holds;) {
                const size_t n = std::min(part, c.bytes.size() - at);
                window.append(c.bytes, at, n);
                at += n;
                size_t keep = 0;
                // The end has to be told: a CR last in the window is text if the file ends there,
                // but part of the line end if an LF follows.
                const bool at_end = at == c.bytes.size();
                holds = match.holds(window.data(), window.size(), at_end, keep);
                if (at_end)
                    break;
                // holds sets keep to the number of bytes at the end of the window it needs to see
                // again; the next part is appended to them, so a match across two parts is still
                // found.
                window.erase(0, window.size() - keep);
            }
            // For MAY both answers are right, so neither is checked.
            if (c.look != MAY) {
                EXPECT_EQ(holds, c.look == YES) << "in parts of " << part;
            }
        }
    }
}
