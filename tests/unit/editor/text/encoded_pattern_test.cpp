// A typed pattern as a file of either encoding holds it, and the scans of UTF-8 text that fold
// letters a character at a time.
#include "editor/search/search_tables.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/pattern_scan.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
TEST(ConvertText, IntoTheOtherEncoding) {
    struct Case {
        const char* text;
        bool from_utf8;
        bool to_utf8;
        const char* want; // null: refused
        char32_t missing;
    };
    const Case cases[] = {
        {"Stra\xc3\x9f"
         "e",
         true, false,
         "Stra\xe1"
         "e",
         0},
        {"Stra\xe1"
         "e",
         false, true,
         "Stra\xc3\x9f"
         "e",
         0},
        {"\xf0", false, true, "\xe2\x89\xa1", 0}, // ≡: one byte, three of UTF-8
        {"\xff", false, true, "\xc2\xa0", 0},     // the code page's blank is a no-break space
        {"a\x81z", true, false, "a\x81z", 0},     // a byte that is no UTF-8 stays itself
        {"x\xe2\x82\xac", true, false, nullptr, 0x20AC}, // € is not in the code page
        {"\xc3\xa9", true, true, "\xc3\xa9", 0},
    };
    for (const Case& c : cases) {
        char out[PATTERN_BYTES];
        char32_t missing = 0;
        const int n = convert_text(c.text, static_cast<int>(std::strlen(c.text)), c.from_utf8,
                                   c.to_utf8, out, missing);
        if (c.want == nullptr) {
            EXPECT_EQ(n, -1) << c.text;
            EXPECT_EQ(missing, c.missing);
        } else {
            EXPECT_EQ(std::string(out, std::max(n, 0)), c.want) << c.text;
        }
    }
}

class EncodedPatternTest : public ::testing::Test {
protected:
    void SetUp() override { reset_editor_state(); }

    // The typed text (as UTF-8) as the file is scanned for it.
    const SearchPattern& form(const char* typed, int16_t search_case, bool utf8) {
        mode_settings.InitialCaseMode = search_case;
        SearchPattern& p = editor_status.find_pattern;
        std::strcpy(p.text, typed);
        p.undefined = 0;
        build_search_tables();
        return pattern_in_file(p, true, utf8);
    }
};

struct Found {
    int32_t line;
    int column;
    int length;
};

// From column of line; backward a column -1 is the line's end, as FindBackward has it there.
Found scan(const SearchPattern& p, FileInfo* file, bool forward, int32_t line, int column) {
    LineCursor at = file_start(file);
    while (at.number < line)
        at.down();
    if (!forward && column < 0)
        column = at.line->length() + p.length - 2;
    LineNode* hit = forward ? scan_forward(p, at, column) : scan_backward(p, at, column);
    if (hit == nullptr)
        return {0, 0, 0};
    return {at.number, column, match_length(p, hit->text(), hit->length(), column)};
}

TEST_F(EncodedPatternTest, UnicodeFoldingInUtf8Text) {
    struct Case {
        const char* pattern;
        int16_t search_case;
        bool forward;
        int32_t line;
        int from;
        Found want;
    };
    // Line 1 "café CAFÉ", line 2 "groß GROẞ xß", line 3 ASCII.
    const Case cases[] = {
        {"\xc3\x89", IGNORE, true, 1, 0, {1, 3, 2}},          // É finds é
        {"\xc3\x89", IGNORE, true, 1, 4, {1, 9, 2}},          // then É
        {"\xc3\x89", MATCH, true, 1, 0, {1, 9, 2}},           // matching case: É only
        {"\xe1\xba\x9e", IGNORE, true, 1, 0, {2, 3, 2}},      // ẞ (3 bytes) finds ß (2)
        {"\xc3\x9f", IGNORE, true, 2, 5, {2, 9, 3}},          // ß finds ẞ
        {"\xe1\xba\x9e", IGNORE, false, 2, -1, {2, 14, 2}},   // backward from the end: the last
        {"GRO\xe1\xba\x9e", IGNORE, false, 2, 10, {2, 0, 5}}, // only starts before the cursor
        {"\xe2\x84\xaa", IGNORE, true, 1, 0, {3, 12, 1}},     // Kelvin sign: it folds to k
        {"\xc3\xa9", IGNORE, true, 2, 0, {0, 0, 0}},
        {"\xc3\xa9 c", IGNORE, true, 1, 0, {1, 3, 4}},
        {"\xc3\x9f", MATCH, true, 2, 4, {2, 14, 2}},
    };
    FileInfo* file = make_file(
        {"caf\xc3\xa9 CAF\xc3\x89", "gro\xc3\x9f GRO\xe1\xba\x9e x\xc3\x9f", "plain ascii k"});
    file->encoding = ENCODING_UTF8;
    for (const Case& c : cases) {
        const SearchPattern& p = form(c.pattern, c.search_case, true);
        const Found got = scan(p, file, c.forward, c.line, c.from);
        EXPECT_EQ(got.line, c.want.line) << c.pattern << " from " << c.from;
        EXPECT_EQ(got.column, c.want.column) << c.pattern << " from " << c.from;
        EXPECT_EQ(got.length, c.want.length) << c.pattern << " from " << c.from;
    }
}

TEST_F(EncodedPatternTest, FormsForEachEncoding) {
    // ASCII letters keep the byte scans in UTF-8 text; a letter beyond ASCII is compared by
    // characters only when ignoring case; in code page 437 the pattern is its bytes there.
    EXPECT_EQ(form("Needle", IGNORE, true).by_character, 0);
    EXPECT_EQ(form("\xe2\x86\x92 x", IGNORE, true).by_character, 0); // → has no case
    EXPECT_EQ(form("\xc3\xa9", IGNORE, true).by_character, 1);
    EXPECT_EQ(form("\xc3\xa9", MATCH, true).by_character, 0);
    const SearchPattern& cp437 = form("\xc3\xa9t\xc3\xa9", IGNORE, false);
    EXPECT_EQ(std::string(cp437.text, cp437.length), "\x82t\x82");
    EXPECT_EQ(cp437.by_character, 0);
    // A character the code page lacks: nothing there can match it.
    FileInfo* file = make_file({"price 20 EUR", "\x80"});
    const SearchPattern& euro = form("\xe2\x82\xac", IGNORE, false);
    EXPECT_EQ(euro.length, 0);
    EXPECT_EQ(scan(euro, file, true, 1, 0).line, 0);
}
} // namespace

namespace {
// A line's characters as (first byte, folded code point); a byte that starts no sequence is
// one raw-byte character.
std::vector<std::pair<int, char32_t>> folded_characters(const std::string& text) {
    std::vector<std::pair<int, char32_t>> out;
    for (int i = 0; i < static_cast<int>(text.size());) {
        char32_t c = 0;
        const int n = code_point_at(text.data(), static_cast<int>(text.size()), i, c);
        out.emplace_back(i, fold_code_point(c));
        i += n;
    }
    return out;
}

// The starts of every match of pattern in text, comparing whole folded sequences.
std::vector<int> match_starts(const std::string& text, const std::string& pattern) {
    const auto t = folded_characters(text);
    const auto p = folded_characters(pattern);
    std::vector<int> starts;
    for (size_t i = 0; i + p.size() <= t.size(); ++i) {
        size_t j = 0;
        while (j < p.size() && t[i + j].second == p[j].second)
            ++j;
        if (j == p.size())
            starts.push_back(t[i].first);
    }
    return starts;
}
} // namespace

TEST_F(EncodedPatternTest, FoldingScansAgreeWithWholeSequences) {
    // Characters of one, two and three bytes whose folds meet (É é, ẞ ß, K k k), and a raw byte.
    const std::vector<std::string> alphabet = {
        "a", "\xc3\x89", "\xc3\xa9", "\xc3\x9f", "\xe1\xba\x9e", "k", "K", "\xe2\x84\xaa",
        "x", "\x80",     " "};
    std::mt19937 random(26);
    auto word = [&](int most) {
        std::string s;
        const int n = 1 + static_cast<int>(random() % most);
        for (int i = 0; i < n; ++i)
            s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 1000; ++round) {
        reset_editor_state();
        std::vector<std::string> lines;
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
            lines.push_back(random() % 4 == 0 ? "plain" : word(12));
        FileInfo* file = make_file(lines);
        file->encoding = ENCODING_UTF8;
        std::string typed = word(3);
        if (form(typed.c_str(), IGNORE, true).by_character == 0)
            typed = "\xc3\xa9" + typed; // a letter beyond ASCII: compared by characters
        const SearchPattern& p = form(typed.c_str(), IGNORE, true);
        ASSERT_EQ(p.by_character, 1);
        const int32_t line = 1 + static_cast<int32_t>(random() % lines.size());
        const int from = static_cast<int>(random() % (lines[line - 1].size() + 2));
        // Forward: the first start at from or after on the line, else the first on a later one.
        Found want{0, 0, 0};
        for (int32_t l = line; l <= static_cast<int32_t>(lines.size()) && want.line == 0; ++l)
            for (int s : match_starts(lines[l - 1], typed))
                if (l > line || s >= from) {
                    want = {l, s, 0};
                    break;
                }
        Found got = scan(p, file, true, line, from);
        EXPECT_EQ(got.line, want.line) << typed << " forward in round " << round;
        EXPECT_EQ(got.column, want.column) << typed << " forward in round " << round;
        // Backward from a cursor at from: the last start before it, else the last on a line
        // above.
        want = {0, 0, 0};
        for (int32_t l = line; l >= 1 && want.line == 0; --l)
            for (int s : match_starts(lines[l - 1], typed))
                if (l < line || s <= from - 1)
                    want = {l, s, 0};
        got = scan(p, file, false, line, from + p.length - 2);
        EXPECT_EQ(got.line, want.line) << typed << " backward in round " << round;
        EXPECT_EQ(got.column, want.column) << typed << " backward in round " << round;
    }
}
