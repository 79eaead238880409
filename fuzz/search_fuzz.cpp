// Fuzz target: both scans agree with a naive search over random lines and patterns under
// both search cases, and a replace-all run ends leaving what a naive replacement leaves. Or
// (bit 1 of the first byte), on a file loaded from random bytes and then edited, the scans
// over runs of lines in place agree with the scans line by line, and the look into a
// candidate file of search-and-seize agrees with loading it and scanning.
#include "common/function_codes.hpp"
#include "editor/search/replace.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/line_scan.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/run_scan.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
// Input: byte 0 the case and the direction, byte 1 the pattern length (1..79), then the
// pattern, byte 2+L the replacement length (0..79), the replacement, then the file's text
// (lines split at '\n'). A small alphabet makes matches likely.
struct Input {
    bool ignore;
    std::string pattern;
    std::string with;
    std::vector<std::string> lines;
};

char letter(uint8_t b) {
    static const char alphabet[] = "abAB \x82\x90";
    return alphabet[b % (sizeof alphabet - 1)];
}

bool parse(const uint8_t* data, size_t size, Input& in) {
    if (size < 3)
        return false;
    in.ignore = (data[0] & 1) != 0;
    size_t length = 1 + data[1] % 79;
    size_t at = 2;
    for (; at < size && in.pattern.size() < length; ++at)
        in.pattern += letter(data[at]);
    if (in.pattern.size() < length || at >= size)
        return false;
    size_t with_length = data[at++] % 8;
    for (; at < size && in.with.size() < with_length; ++at)
        in.with += letter(data[at]);
    std::string line;
    for (; at < size; ++at) {
        if (data[at] % 9 == 8) {
            in.lines.push_back(line);
            line.clear();
        } else {
            line += letter(data[at]);
        }
    }
    in.lines.push_back(line);
    return true;
}

char fold(char c, bool ignore) {
    return static_cast<char>(fold_case(static_cast<uint8_t>(c), ignore));
}

bool match_at(const std::string& line, size_t col, const std::string& p, bool ignore) {
    if (col + p.size() > line.size())
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (fold(line[col + i], ignore) != fold(p[i], ignore))
            return false;
    return true;
}

std::string naive_replace(const std::string& line, const Input& in, bool& any) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (match_at(line, i, in.pattern, in.ignore)) {
            out += in.with;
            i += in.pattern.size();
            any = true;
        } else {
            out += line[i++];
        }
    }
    return out;
}

void check_scans(FileInfo* file, const Input& in) {
    for (int32_t n = 1; n <= file->line_count; ++n) {
        for (int col = 0; col <= static_cast<int>(in.lines[n - 1].size()); ++col) {
            // Forward: the leftmost match at or after col, else on a later line.
            int32_t want_line = 0;
            size_t want_col = 0;
            for (int32_t k = n; k <= file->line_count && want_line == 0; ++k)
                for (size_t c = k == n ? col : 0; c < in.lines[k - 1].size(); ++c)
                    if (match_at(in.lines[k - 1], c, in.pattern, in.ignore)) {
                        want_line = k;
                        want_col = c;
                        break;
                    }
            int32_t got_line = n;
            int got_col = col;
            LineNode* hit = scan_forward(line_at(file, n), got_line, got_col);
            if ((hit != nullptr) != (want_line != 0) ||
                (hit != nullptr && (got_line != want_line || got_col != int(want_col))))
                std::abort();
            // Backward from the candidate ending at col: the rightmost starting at or before
            // col + 1 - L, else on an earlier line.
            want_line = 0;
            const int first = col + 1 - static_cast<int>(in.pattern.size());
            for (int32_t k = n; k >= 1 && want_line == 0; --k)
                for (int c = k == n ? first : static_cast<int>(in.lines[k - 1].size()); c >= 0; --c)
                    if (match_at(in.lines[k - 1], c, in.pattern, in.ignore)) {
                        want_line = k;
                        want_col = c;
                        break;
                    }
            got_line = n;
            got_col = col;
            hit = scan_backward(line_at(file, n), got_line, got_col);
            if ((hit != nullptr) != (want_line != 0) ||
                (hit != nullptr && (got_line != want_line || got_col != int(want_col))))
                std::abort();
        }
    }
}

// Input of the runs check: byte 0 the case (bit 0), whether the pattern ends in a CR (bit 2)
// and the byte scans' kernel (bits 3 and 4), byte 1 the pattern length (1..12), the pattern, the
// count of edits (0..7), the edits (3 bytes each), then the file's bytes. Line ends, CRs and long
// lines, with the pattern where the loader cuts them, come often, and now and then a line feed in
// the pattern, which no loaded line holds.
struct RunInput {
    bool ignore;
    ByteKernel kernel;
    std::string pattern;
    std::vector<uint8_t> edits;
    std::string bytes;
    std::vector<uint8_t> parts; // sizes of the parts the candidate look is given
};

bool parse_runs(const uint8_t* data, size_t size, RunInput& in) {
    if (size < 4)
        return false;
    in.ignore = (data[0] & 1) != 0;
    in.kernel = static_cast<ByteKernel>((data[0] >> 3) % 3);
    const size_t length = 1 + data[1] % 12;
    size_t at = 2;
    static const char pattern_letters[] = "abAB \x82\x90\r\nabab";
    for (; at < size && in.pattern.size() < length; ++at)
        in.pattern += pattern_letters[data[at] % (sizeof pattern_letters - 1)];
    if (in.pattern.size() < length || at >= size)
        return false;
    if ((data[0] & 4) != 0) // the CR of a CR LF is no line's: only a lone CR is found
        in.pattern.back() = '\r';
    const size_t edits = 3 * (data[at++] % 8);
    for (; at < size && in.edits.size() < edits; ++at)
        in.edits.push_back(data[at]);
    for (; at < size && in.bytes.size() < 16384; ++at) {
        const uint8_t b = data[at];
        in.parts.push_back(b);
        switch (b % 16) {
        case 7:
            in.bytes += '\n';
            break;
        case 8:
            in.bytes += '\r';
            break;
        case 9:
            in.bytes += "\r\n";
            break;
        case 10: // the pattern where the loader cuts a long line, or close before
            in.bytes.append(1008 + b / 16, '.');
            in.bytes += in.pattern;
            break;
        default:
            in.bytes += letter(b);
        }
    }
    return true;
}

// The file's bytes through a memory file, as a load from disk sees them.
FileInfo* load_bytes(const std::string& bytes) {
    int fd = memfd_create("search", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    auto* file = new FileInfo{};
    int16_t mode = TEXT_MODE;
    if (load_file(name.c_str(), file, mode, 0) != 0)
        std::abort();
    close(fd);
    return file;
}

LineNode* nth_line(FileInfo* file, size_t n) {
    LineNode* line = file->first_line;
    for (; n > 0 && !is_sentinel(line->next()); --n)
        line = line->next();
    return line;
}

// Edits that break runs: a line given a text of its own (holding the pattern, or emptied), a
// line taken out, a line put in.
void edit(FileInfo* file, const RunInput& in) {
    for (size_t i = 0; i + 2 < in.edits.size() && file->line_count > 0; i += 3) {
        LineNode* line = nth_line(file, in.edits[i + 1] % file->line_count);
        const std::string text =
            in.edits[i + 2] % 3 == 0 ? "" : std::string(in.edits[i + 2] % 5, 'b') + in.pattern;
        int16_t status = 0;
        switch (in.edits[i] % 3) {
        case 0:
            if (set_line_text(file, line, text.data(), static_cast<int>(text.size())) != 0)
                std::abort();
            break;
        case 1:
            unlink_line(file, line);
            --file->line_count;
            far_free(line->text());
            far_free(line);
            break;
        default:
            insert_line_before(file, line, new_text_node(text.data(), text.size(), status));
            ++file->line_count;
        }
    }
}

bool same(LineNode* a, const LineCursor& ca, int cola, LineNode* b, const LineCursor& cb,
          int colb) {
    return a == b && (a == nullptr || (ca.line == cb.line && ca.number == cb.number &&
                                       ca.offset == cb.offset && cola == colb));
}

// From every line (a sample of them in a long file) at a few columns, both directions.
void compare_scans(FileInfo* file, const SearchPattern& pattern) {
    LineCursor c = file_start(file);
    const int32_t step = 1 + file->line_count / 64;
    for (; !is_sentinel(c.line); c.down()) {
        if (c.number % step != 0 && c.number != file->line_count)
            continue;
        const int length = c.line->length();
        for (int column : {0, 1, length / 2, length - 1, length, length + pattern.length}) {
            LineCursor a = c, b = c;
            int ca = column, cb = column;
            LineNode* fa = scan_forward(pattern, a, ca);
            LineNode* fb = scan_forward_by_line(pattern, b, cb);
            if (!same(fa, a, ca, fb, b, cb))
                std::abort();
            a = b = c;
            ca = cb = column;
            fa = scan_backward(pattern, a, ca);
            fb = scan_backward_by_line(pattern, b, cb);
            if (!same(fa, a, ca, fb, b, cb))
                std::abort();
        }
    }
}

// A stop line, as the wrapped passes set one, ends both kinds of scan alike.
void compare_stopped(FileInfo* file, const SearchPattern& pattern, size_t n) {
    if (file->line_count < 2)
        return;
    LineNode* stop = nth_line(file, n % file->line_count);
    const int16_t length = stop->length();
    stop->set_length(-1);
    LineCursor a = file_start(file), b = a;
    int ca = 0, cb = 0;
    if (stop != a.line &&
        !same(scan_forward(pattern, a, ca), a, ca, scan_forward_by_line(pattern, b, cb), b, cb))
        std::abort();
    a = file_end(file);
    a.up();
    b = a;
    ca = cb = a.line->length() - 1;
    if (stop != a.line &&
        !same(scan_backward(pattern, a, ca), a, ca, scan_backward_by_line(pattern, b, cb), b, cb))
        std::abort();
    stop->set_length(length);
}

bool has_long_line(const std::string& bytes) {
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        if (end - start > static_cast<size_t>(LONGEST_LINE))
            return true;
    return bytes.size() - start > static_cast<size_t>(LONGEST_LINE);
}

// The candidate look, given the bytes in parts of the input's sizes as a reader gives them.
bool look_holds(const RunInput& in, const BytePattern& bytes) {
    FileMatch match(bytes);
    std::string window;
    size_t at = 0;
    for (size_t k = 0;; ++k) {
        const size_t part = k < in.parts.size() ? 1 + in.parts[k] % 300 : 4096;
        const size_t n = std::min(part, in.bytes.size() - at);
        window.append(in.bytes, at, n);
        at += n;
        size_t keep = 0;
        const bool at_end = at == in.bytes.size();
        if (match.holds(window.data(), window.size(), at_end, keep))
            return true;
        if (at_end)
            return false;
        window.erase(0, window.size() - keep);
    }
}

void check_runs(const RunInput& in) {
    reset_editor_state();
    const ByteKernel best = use_byte_kernel(ByteKernel::AVX2);
    use_byte_kernel(in.kernel);
    mode_settings.InitialCaseMode = in.ignore ? IGNORE : MATCH;
    SearchPattern& pattern = editor_status.find_pattern;
    std::strcpy(pattern.text, in.pattern.c_str());
    pattern.undefined = 0;
    build_search_tables();
    FileInfo* file = load_bytes(in.bytes);
    BytePattern bytes;
    if (!make_byte_pattern(pattern, in.ignore, bytes))
        std::abort();
    LineCursor at = file_start(file);
    int column = 0;
    // The look may say a match holds where a line's cut falls inside it (a line of more than
    // one piece: the cuts move back to the start of a UTF-8 sequence); otherwise it is exact.
    const bool found = scan_forward_by_line(pattern, at, column) != nullptr;
    const bool look = look_holds(in, bytes);
    if (found && !look)
        std::abort();
    if (look && !found && !has_long_line(in.bytes))
        std::abort();
    compare_scans(file, pattern);
    edit(file, in);
    compare_scans(file, pattern);
    compare_stopped(file, pattern, in.edits.empty() ? 1 : in.edits[0]);
    free_file(file);
    use_byte_kernel(best);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && (data[0] & 2) != 0) {
        RunInput runs;
        if (parse_runs(data, size, runs))
            check_runs(runs);
        return 0;
    }
    Input in;
    if (!parse(data, size, in) || in.lines.size() > 40)
        return 0;
    // A replaced line stays under the longest line allowed: each character at most 7.
    for (const std::string& line : in.lines)
        if (line.size() > 140)
            return 0;
    reset_editor_state();
    EditorStatus& es = editor_status;
    mode_settings.InitialCaseMode = in.ignore ? IGNORE : MATCH;
    std::strcpy(es.find_pattern.text, in.pattern.c_str());
    es.find_pattern.undefined = 0;
    build_search_tables();
    // An empty first line: the forward run starts there, so it meets the occurrences in order.
    in.lines.insert(in.lines.begin(), "");
    FileInfo* file = make_file(in.lines);
    check_scans(file, in);

    WindowInfo* window = make_window(file);
    std::strcpy(es.replace_find_text, in.pattern.c_str());
    std::strcpy(es.replace_with_text, in.with.c_str());
    es.replace_mode = NO_PROMPT;
    es.command = REPLACE_STRING;
    use_test_keys("\"cc\""); // the wrap question, in case the run goes round
    replace_run(window, true);
    std::vector<std::string> want;
    bool any = false;
    for (const std::string& line : in.lines)
        want.push_back(naive_replace(line, in, any));
    // Where the replacements make new occurrences the run may meet one of them once more
    // after wrapping; elsewhere it leaves exactly what the naive model leaves.
    bool fresh = false;
    for (const std::string& line : want)
        for (size_t c = 0; c < line.size() && !fresh; ++c)
            fresh = match_at(line, c, in.pattern, in.ignore);
    if (!fresh && file_lines(file) != want)
        std::abort();
    return 0;
}
