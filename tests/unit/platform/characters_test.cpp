#include "platform/characters.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
int len(const std::string& s) {
    return static_cast<int>(s.size());
}
} // namespace

// "aé中" then a combining acute after e, then a stray byte: a(1) é(2 bytes, 1 cell)
// 中(3 bytes, 2 cells) e+U+0301 (3 bytes, 1 cell) FF (1 byte, 1 cell).
TEST(Characters, StepsAndColumnsInUtf8) {
    const std::string s = "a\xC3\xA9\xE4\xB8\xAD"
                          "e\xCC\x81\xFF";
    const char* t = s.c_str();
    const int n = len(s);
    struct Case {
        int index, column;
    };
    // Each character's first byte and the cell it starts at.
    const Case starts[] = {{0, 0}, {1, 1}, {3, 2}, {6, 4}, {9, 5}, {10, 6}};
    for (const Case& c : starts) {
        EXPECT_EQ(column_at(t, n, c.index, true), c.column) << c.index;
        if (c.index < n) {
            EXPECT_EQ(index_at(t, n, c.column, true), c.index) << c.column;
        }
    }
    EXPECT_EQ(index_at(t, n, 3, true), 3); // the wide character's second cell
    EXPECT_EQ(cursor_column(t, n, 3, true), 2);
    EXPECT_EQ(index_at(t, n, 8, true), n + 2); // past the end: a byte a column
    EXPECT_EQ(column_at(t, n, n + 2, true), 8);
    EXPECT_EQ(column_at(t, n, 4, true), 2); // inside 中: where it is shown
    EXPECT_EQ(text_cells(t, n, true), 6);

    EXPECT_EQ(next_char(t, n, 1, true), 3);
    EXPECT_EQ(next_char(t, n, 6, true), 9); // the mark goes with its e
    EXPECT_EQ(prev_char(t, n, 9, true), 6);
    EXPECT_EQ(prev_char(t, n, 6, true), 3);
    EXPECT_EQ(prev_char(t, n, n, true), 9);
    EXPECT_EQ(char_start(t, n, 5, true), 3);
    EXPECT_EQ(char_start(t, n, 8, true), 6);

    TextChar wide = text_char(t, n, 3, true);
    EXPECT_EQ(wide.bytes, 3);
    EXPECT_EQ(wide.cells, 2);
    EXPECT_EQ(wide.code, U'中');
    TextChar stray = text_char(t, n, 9, true);
    EXPECT_TRUE(stray.raw);
    EXPECT_EQ(stray.cells, 1);
}

TEST(Characters, CodePage437IsAByteAColumn) {
    const std::string s = "a\xC3\xA9\xE4\xB8\xAD";
    const char* t = s.c_str();
    const int n = len(s);
    for (int i = 0; i <= n + 3; ++i) {
        EXPECT_EQ(column_at(t, n, i, false), i);
        EXPECT_EQ(index_at(t, n, i, false), i);
        EXPECT_EQ(next_char(t, n, i, false), i + 1);
        EXPECT_EQ(cut_between(t, n, i, false), std::min(i, n));
    }
    EXPECT_EQ(text_char(t, n, 1, false).bytes, 1);
}

TEST(Characters, CutsMoveBackToTheSequenceStart) {
    const std::string s = "ab\xF0\x9F\x98\x80"
                          "c"; // an emoji of 4 bytes at 2..5
    const char* t = s.c_str();
    const int n = len(s);
    struct Case {
        int limit, cut;
    } cases[] = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 6}, {7, 7}, {9, 7}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cut_between(t, n, c.limit, true), c.cut) << c.limit;
    // An emoji is wide.
    EXPECT_EQ(text_cells(t, n, true), 5);
}

TEST(Characters, TruncatedAndStraySequencesAreBytes) {
    // A lead byte the line ends in, continuation bytes with no lead, an overlong form.
    const std::string cases[] = {"x\xE4\xB8", "\x80\x80y", "\xC0\xAF"};
    for (const std::string& s : cases) {
        const int n = len(s);
        EXPECT_EQ(text_cells(s.c_str(), n, true), n) << s;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(next_char(s.c_str(), n, i, true), i + 1) << s << " " << i;
    }
}
