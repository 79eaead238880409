// File names on the screen: characters and cells in a UTF-8 locale, bytes otherwise.
#include "editor/display/video.hpp"
#include "platform/screen.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {
struct ShownNames : ::testing::Test {
    void TearDown() override { set_names_utf8(false); }
};

TEST_F(ShownNames, FitCutsBetweenCharacters) {
    struct Case {
        const char* name;
        int width;
        size_t bytes; // UTF-8 names
        int cells;
    } cases[] = {
        {"a日b", 2, 1, 1}, // a wide character that would be halved stays out
        {"a日b", 3, 4, 3},
        {"e\xCC\x81x", 1, 3, 1},        // a mark draws with the character before it
        {"caf\xE9.txt", 4, 4, 4},       // a byte that is no UTF-8 is one cell
        {"\xE6\x97", 5, 2, 2},          // so is each byte of a cut sequence
        {"\xF0\x9F\x98\x80z", 2, 4, 2}, // an emoji is wide
    };
    for (const Case& c : cases) {
        set_names_utf8(true);
        NameFit fit = fit_name(c.name, std::strlen(c.name), c.width);
        EXPECT_EQ(fit.bytes, c.bytes) << c.name;
        EXPECT_EQ(fit.cells, c.cells) << c.name;
        set_names_utf8(false);
        fit = fit_name(c.name, std::strlen(c.name), c.width);
        EXPECT_EQ(fit.bytes, std::min(std::strlen(c.name), static_cast<size_t>(c.width)));
    }
}

TEST_F(ShownNames, PartIsCellsOfCharactersOrBytes) {
    const char name[] = "d\xE6\x97\xA5\n\xE9";
    for (int i = 0; i < 8; ++i)
        put_char('-', i, 3, 0x07);
    set_names_utf8(true);
    EXPECT_EQ(put_name_part(name, sizeof name - 1, 8, 3, 0, 0x07), 5);
    const auto& row = video_memory().cells[3];
    EXPECT_EQ(row[0].character, U'd');
    EXPECT_EQ(row[1].character, unicode_cell(U'日'));
    EXPECT_EQ(row[2].character, WIDE_TAIL);
    EXPECT_EQ(row[3].character, U'\n'); // a control byte is its glyph, and the name goes on
    EXPECT_EQ(row[4].character, 0xE9u);
    EXPECT_EQ(row[5].character, U'-');
    set_names_utf8(false);
    EXPECT_EQ(put_name_part(name, sizeof name - 1, 3, 3, 0, 0x07), 3);
    EXPECT_EQ(row[1].character, 0xE6u);
    EXPECT_EQ(row[2].character, 0x97u);
}
} // namespace
