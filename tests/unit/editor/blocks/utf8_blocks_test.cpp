// The block pieces that count cells and map characters in UTF-8 text.
#include "common/function_codes.hpp"
#include "editor/blocks/block_tabs.hpp"
#include "editor/blocks/block_transform.hpp"
#include "editor/blocks/sort_box_block.hpp"
#include "editor/state/configuration.hpp"
#include "editor/text/characters.hpp"
#include "tests/support/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
// Runs the block functions that cut, convert, compare and tab-expand UTF-8 text, checking that
// they work by characters and screen cells rather than bytes. Two helpers hand a local buffer to
// the function under test and build a string from the length it returns, so a test can compare
// whole strings. The cases sit in tables whose first field labels a failure. The sort test also
// depends on the editor configuration, which it resets before taking a collating table from it.
std::string cells(const std::string& text, int column, int width) {
    char out[256];
    int n = cells_between(text.data(), static_cast<int>(text.size()), column, width, true, out);
    return std::string(out, static_cast<size_t>(n));
}

// Clears kept before the call, so a true value afterwards can only come from transformed_utf8
// itself.
std::string transformed(int16_t command, const std::string& text, int first, int last, int limit,
                        bool& kept) {
    char out[256];
    kept = false;
    int n = transformed_utf8(command, text.data(), static_cast<int>(text.size()), first, last, 0,
                             limit, out, kept);
    return std::string(out, static_cast<size_t>(n));
}
} // namespace

TEST(Utf8BoxCells, CutAtCharacterBoundaries) {
    struct Case {
        const char* what;
        std::string text;
        // Columns count cells from 0. In "a日本" the first wide character covers cells 1 and 2, so a
        // cut starting at 2 gets a blank for its second half and then 本 from cells 3 and 4.
        int column;
        int width;
        std::string want;
    } cases[] = {
        {"a column of wide characters", "ab日本cd", 2, 4, "日本"},
        {"the left edge in a wide one", "a日本", 2, 3, " 本"},
        {"the right edge in a wide one", "a日本", 1, 3, "日 "},
        {"both edges", "a日本語", 2, 2, "  "},
        {"padded past the end", "aé", 1, 3, "é  "},
        {"wholly past the end", "ab", 5, 2, "  "},
        {"a mark goes with its letter", "xe\u0301y", 1, 1, "e\u0301"},
        {"a raw byte is one cell",
         "a\xff"
         "b",
         1, 2,
         "\xff"
         "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cells(c.text, c.column, c.width), c.want) << c.what;
    char out[8];
    // With the UTF-8 flag off, columns are byte offsets: column 1, width 2 returns the two bytes
    // of é unchanged.
    EXPECT_EQ(std::string(out, cells_between("a\xc3\xa9", 3, 1, 2, false, out)), "\xc3\xa9")
        << "code page 437: bytes";
}

TEST(Utf8Transforms, MapCharactersWithinTheColumns) {
    struct Case {
        const char* what;
        int16_t command;
        std::string text;
        // Both ends are included, in cells from 0, and a character belongs to the range by its
        // first cell. For columns 2 to 3 of "aｂｃ", ｂ starts at 1 and stays, while ｃ starts at 3
        // and is converted.
        int first;
        int last;
        // The limit is in bytes of output. "aȿb" has 4 bytes and its full upper case would need 5,
        // so with limit 4 the ȿ is kept, kept is set, and the b after it is still converted.
        int limit;
        std::string want;
        bool kept;
    } cases[] = {
        {"upper case of accents", BLOCK_UPPER_CASE, "café σς", 0, 99, 99, "CAFÉ ΣΣ", false},
        {"lower case", BLOCK_LOWER_CASE, "ÉTÉ ΣΑΣ Ǆ", 0, 99, 99, "été σασ ǆ", false},
        {"only the columns", BLOCK_UPPER_CASE, "日é日é", 2, 2, 99, "日É日é", false},
        {"a wide character counts where it starts", BLOCK_UPPER_CASE, "aｂｃ", 2, 3, 99, "aｂＣ",
         false},
        {"shorter: dotless i", BLOCK_UPPER_CASE, "ıa", 0, 99, 99, "IA", false},
        {"longer when it fits", BLOCK_UPPER_CASE, "ȿ", 0, 99, 3, "Ȿ", false},
        {"longer past the limit: kept", BLOCK_UPPER_CASE, "aȿb", 0, 99, 4,
         "Aȿ"
         "B",
         true},
        {"marks stay", BLOCK_UPPER_CASE, "e\u0301", 0, 99, 99, "E\u0301", false},
        {"raw bytes stay", BLOCK_UPPER_CASE, "\xe9x", 0, 99, 99, "\xe9X", false},
        {"rot13 only ASCII", BLOCK_ROT13, "aé", 0, 99, 99, "né", false},
        {"strip high bit on bytes", BLOCK_STRIP_HI_BIT, "é", 0, 99, 99, "C)", false},
    };
    for (const Case& c : cases) {
        bool kept = false;
        EXPECT_EQ(transformed(c.command, c.text, c.first, c.last, c.limit, kept), c.want) << c.what;
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(Utf8BoxSort, ComparesCharacters) {
    reset_editor_state();
    struct Case {
        const char* what;
        std::string x;
        std::string p;
        bool ignore_case;
        // Case matching follows code points: É (C9) sorts before é (E9), and z (7A) before both.
        int want; // the sign
    } cases[] = {
        {"ASCII before accented", "xxz", "xxé", false, -1},
        {"by code point", "xxé", "xxá", false, 1},
        {"case matched", "xxÉ", "xxé", false, -1},
        {"case folded", "xxÉ", "xxé", true, 0},
        {"sigma forms fold alike", "xxΣ", "xxσ", true, 0},
        {"ASCII through the table", "xxAB", "xxab", true, 0},
        {"the key counts cells", "x日a", "xxa", false, 1},
        {"a character that starts before the key is no part of it", "x日a", "x本a", false, 0},
        {"a line ending in the key sorts first", "xxé", "xxéé", false, -1},
    };
    for (const Case& c : cases) {
        // The table and the case flag come from the same choice, so the two agree within a key.
        SortKey key{
            2,
            4,
            1,
            c.ignore_case ? configuration.sort_order.CaseIgnore : configuration.sort_order.CaseMatch,
            true,
            c.ignore_case};
        int r = compare_keys(key, c.x.data(), static_cast<int>(c.x.size()), c.p.data(),
                             static_cast<int>(c.p.size()));
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((r > 0) - (r < 0), c.want) << c.what;
    }
}

TEST(Utf8BlockTabs, StopsCountCells) {
    char out[64];
    const std::string text = "日\tx\té";
    // With stops every 4 cells, 日 fills cells 0 and 1, so the first tab becomes two blanks; x
    // lands on cell 4 and the second tab becomes three.
    int n = expand_all_tabs(text.data(), static_cast<int>(text.size()), 4, out, 64, true);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), "日  x   é");
    // The size limit counts bytes: the result is 9 cells wide but takes 11 bytes, so 9 is refused
    // with -1.
    EXPECT_EQ(expand_all_tabs(text.data(), static_cast<int>(text.size()), 4, out, 9, true), -1);
}
