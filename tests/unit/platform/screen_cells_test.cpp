// Screen cells: what shows a cell on a terminal, wide characters at the screen's edge, and the
// screen dump.
#include "platform/headless_console.hpp"
#include "platform/screen.hpp"
#include "platform/video.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
// Checks how a cell's value becomes the characters a terminal is sent, how a wide character is
// laid out in video memory and how the dump prints both. The two helpers need no terminal: one
// builds a cluster cell from a string, the other expands a cell through shown_characters into a
// string to compare. The wide character test writes to the shared video memory, so it clears it
// before and after, while the dump test has a screen of its own.
std::u32string shown(char32_t cell) {
    char32_t out[SHOWN_CHARACTERS];
    return std::u32string(out, shown_characters(cell, out));
}

char32_t cluster(std::u32string characters) {
    // The first character is the base and the rest are its marks, so an empty string would pass a
    // count of -1.
    return cluster_cell(characters[0], characters.data() + 1,
                        static_cast<int>(characters.size() - 1));
}
} // namespace

TEST(ScreenCells, ACellShowsItsCharactersAndNothingATerminalTakesAsAControl) {
    struct Case {
        const char* name;
        char32_t cell;
        std::u32string characters;
    } cases[] = {
        {"glyph", 0xC9, U"\u2554"},
        {"glyph of a control byte", 0x1B, U"\u2190"},
        {"character", unicode_cell(0xE9), U"\u00E9"},
        {"wide", unicode_cell(0x4E2D), U"\u4E2D"},
        {"C0 control", UNICODE_CELL | 0x0D, U"\u266A"},
        {"DEL", UNICODE_CELL | 0x7F, U"\u2302"},
        {"C1 control", unicode_cell(0x9B), U"\uFFFD"},
        {"surrogate", unicode_cell(0xDC81), U"\uFFFD"},
        {"noncharacter", unicode_cell(0xFFFE), U"\uFFFD"},
        {"noncharacter of a plane", unicode_cell(0x10FFFF), U"\uFFFD"},
        {"beyond Unicode", UNICODE_CELL | 0x110000, U"\uFFFD"},
        {"byte order mark", unicode_cell(0xFEFF), U"\uFFFD"},
        {"direction override", unicode_cell(0x202E), U"\uFFFD"},
        {"Hangul vowel", unicode_cell(0x1161), U"\uFFFD"},
        {"lone combining mark", unicode_cell(0x301), U" \u0301"},
        {"cluster", cluster(U"e\u0301\u0323"), U"e\u0301\u0323"},
        {"joiner and selectors left out", cluster(U"e\u200D\u0301\uFE0F"), U"e\u0301"},
        {"spacing mark left out", cluster(U"\u0915\u093E"), U"\u0915"},
        {"cluster on a control", cluster(U"\u0085\u0301"), U"\uFFFD"},
        {"second half", WIDE_TAIL, U""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.cell), c.characters) << c.name;
    // Many marks: the first ones, as many as a terminal is sent.
    std::u32string many = U"a" + std::u32string(20, U'\u0301');
    // The limit counts the base too: of these 21 characters no more than SHOWN_CHARACTERS may come
    // back, the size of the buffer in shown().
    EXPECT_EQ(shown(cluster(many)), many.substr(0, SHOWN_CHARACTERS));
}

TEST(ScreenCells, AWideCharacterTakesTwoCellsOrABlankInTheLastColumn) {
    Screen& screen = video_memory();
    clear_screen();
    const int last = screen.cols() - 1;
    // The column comes before the row here, while cells is indexed by row first. The result is the
    // number of columns taken.
    EXPECT_EQ(put_character(0x4E2D, nullptr, 0, last - 1, 0, 0x07), 2);
    EXPECT_EQ(screen.cells[0][last - 1].character, unicode_cell(0x4E2D));
    EXPECT_EQ(screen.cells[0][last].character, WIDE_TAIL);
    EXPECT_EQ(put_character(0x4E2D, nullptr, 0, last, 1, 0x07), 1);
    EXPECT_EQ(screen.cells[1][last].character, U' ');
    clear_screen();
}

TEST(ScreenCells, TheDumpShowsAWideCharacterOnceAndAClusterWithItsMarks) {
    Screen screen(Screen::MIN_ROWS, Screen::MIN_COLUMNS);
    const char32_t acute = 0x301;
    screen.cells[0][0].character = 0xC9; // a frame's corner
    screen.cells[0][1].character = unicode_cell(0x65E5);
    screen.cells[0][2].character = WIDE_TAIL;
    screen.cells[0][3].character = cluster_cell('e', &acute, 1);
    screen.cells[0][4].character = unicode_cell(0x9B);
    const std::string dump = screen_dump(screen);
    const std::string first_row = dump.substr(0, dump.find('\n'));
    // The cells set above fill 1 + 2 + 1 + 1 = 5 columns; WIDE_TAIL prints nothing itself, and the
    // row's trailing blanks stay in the dump.
    EXPECT_EQ(first_row, "\u2554\u65E5e\u0301\uFFFD" + std::string(Screen::MIN_COLUMNS - 5, ' '));
}
