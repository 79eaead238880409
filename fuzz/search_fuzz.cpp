// Fuzz target: both scans agree with a naive search over random lines and patterns under
// both search cases, and a replace-all run ends leaving what a naive replacement leaves.
#include "common/function_codes.hpp"
#include "editor/search/replace.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/pattern_scan.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
