// Terminal output: frames replayed on a small model terminal, colours, cursor, notices.
#include "platform/terminal_output.hpp"

#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace {

// A model terminal that understands exactly the sequences the encoder may send, and
// fails the test on anything else (a raw control byte, an unknown sequence).
struct ModelTerminal {
    char32_t glyph[25][80];
    std::string sgr[25][80]; // the SGR parameters in effect when the glyph was drawn
    std::string pen = "0";
    int row = 0, col = 0;
    bool cursor_visible = true;
    int cursor_style = 0;
    int synchronized_depth = 0;

    ModelTerminal() { clear(); }
    void clear() {
        for (auto& r : glyph)
            for (auto& g : r)
                g = U' ';
    }

    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = bytes[i];
            if (b == 0x1B) {
                i = sequence(bytes, i);
                continue;
            }
            if (b == '\r' || b == '\n') {
                // CR, and LF as a tty with or without ONLCR turns it; never at the last row.
                ASSERT_LT(row + (b == '\n'), 25) << "a line feed that would scroll";
                col = 0;
                row += b == '\n';
                ++i;
                continue;
            }
            ASSERT_GE(b, 0x20) << "raw control byte " << int(b);
            char32_t cp = b;
            size_t length = 1;
            if (b >= 0xF0) {
                cp = b & 0x07;
                length = 4;
            } else if (b >= 0xE0) {
                cp = b & 0x0F;
                length = 3;
            } else if (b >= 0xC0) {
                cp = b & 0x1F;
                length = 2;
            }
            for (size_t k = 1; k < length; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            i += length;
            ASSERT_LT(row, 25);
            ASSERT_LT(col, 80);
            glyph[row][col] = cp;
            sgr[row][col] = pen;
            if (col < 79)
                ++col;
        }
    }

    int top = 0, bottom = 24; // scroll region

    void blank(int r, int c) {
        glyph[r][c] = U' ';
        sgr[r][c] = pen;
    }

    size_t sequence(const std::string& bytes, size_t i) {
        if (bytes.compare(i, 2, "\x1b[") != 0) {
            ADD_FAILURE() << "unexpected escape";
            return bytes.size();
        }
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E))
            ++j;
        std::string params = bytes.substr(i + 2, j - i - 2);
        char final = bytes[j];
        const bool numeric = params.find_first_not_of("0123456789") == std::string::npos;
        const int n = numeric && !params.empty() ? std::stoi(params) : 1;
        if (final == 'H') {
            row = col = 0;
            if (!params.empty()) {
                row = std::stoi(params) - 1;
                col = std::stoi(params.substr(params.find(';') + 1)) - 1;
            }
        } else if (final == 'J' && params == "2") {
            clear();
        } else if (final == 'm') {
            pen = params.rfind("0", 0) == 0 ? params : pen + ";" + params;
        } else if (params == "?25" && (final == 'h' || final == 'l')) {
            cursor_visible = final == 'h';
        } else if (params == "?2026" && (final == 'h' || final == 'l')) {
            synchronized_depth += final == 'h' ? 1 : -1;
        } else if (final == 'q' && params.size() == 2 && params[1] == ' ') {
            cursor_style = params[0] - '0';
        } else if (numeric && final == 'G') {
            col = n - 1;
        } else if (numeric && final == 'd') {
            row = n - 1;
        } else if (numeric && final == 'C') {
            col = std::min(79, col + n);
        } else if (numeric && final == '@') {
            for (int c = 79; c >= col; --c) {
                if (c - n >= col) {
                    glyph[row][c] = glyph[row][c - n];
                    sgr[row][c] = sgr[row][c - n];
                } else {
                    blank(row, c);
                }
            }
        } else if (numeric && final == 'P') {
            for (int c = col; c < 80; ++c) {
                if (c + n < 80) {
                    glyph[row][c] = glyph[row][c + n];
                    sgr[row][c] = sgr[row][c + n];
                } else {
                    blank(row, c);
                }
            }
        } else if (numeric && final == 'X') {
            for (int c = col; c < std::min(80, col + n); ++c)
                blank(row, c);
        } else if (final == 'r') {
            top = 0;
            bottom = 24;
            if (!params.empty()) {
                top = std::stoi(params) - 1;
                bottom = std::stoi(params.substr(params.find(';') + 1)) - 1;
            }
            row = col = 0;
        } else if (numeric && (final == 'M' || final == 'L')) {
            EXPECT_TRUE(row >= top && row <= bottom) << "lines moved outside the region";
            auto copy_row = [&](int to, int from) {
                for (int c = 0; c < 80; ++c) {
                    glyph[to][c] = glyph[from][c];
                    sgr[to][c] = sgr[from][c];
                }
            };
            if (final == 'M') {
                for (int r = row; r <= bottom; ++r) {
                    if (r + n <= bottom)
                        copy_row(r, r + n);
                    else
                        for (int c = 0; c < 80; ++c)
                            blank(r, c);
                }
            } else {
                for (int r = bottom; r >= row; --r) {
                    if (r - n >= row)
                        copy_row(r, r - n);
                    else
                        for (int c = 0; c < 80; ++c)
                            blank(r, c);
                }
            }
            col = 0;
        } else {
            ADD_FAILURE() << "unexpected sequence " << params << final;
        }
        return j + 1;
    }

    // The 16-colour foreground and background the pen of a cell gives, -1 for the
    // terminal's own.
    static std::pair<int, int> colours(const std::string& pen) {
        int fg = -1, bg = -1;
        size_t start = 0;
        while (start <= pen.size()) {
            size_t end = pen.find(';', start);
            int v = std::stoi(pen.substr(start, end - start));
            if (v == 0)
                fg = bg = -1;
            else if (v >= 30 && v <= 37)
                fg = v - 30;
            else if (v >= 90 && v <= 97)
                fg = v - 90 + 8;
            else if (v >= 40 && v <= 47)
                bg = v - 40;
            else if (v >= 100 && v <= 107)
                bg = v - 100 + 8;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return {fg, bg};
    }
};

Screen blank_screen() {
    Screen screen;
    screen.cursor_row = 3;
    screen.cursor_col = 4;
    return screen;
}

void expect_shows(const ModelTerminal& terminal, const Screen& screen) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            uint8_t ch = screen.cells[r][c].character;
            ASSERT_EQ(terminal.glyph[r][c], cp437_to_unicode(ch)) << r << "," << c;
        }
}

} // namespace

TEST(TerminalOutput, FramesReplayedOnAModelTerminalShowTheScreen) {
    TerminalOutput output({ColourMode::SIXTEEN, true, false});
    ModelTerminal terminal;
    Screen screen = blank_screen();
    std::mt19937 random(7);
    for (int frame = 0; frame < 50; ++frame) {
        int changes = frame == 0 ? 2000 : int(random() % 40);
        for (int k = 0; k < changes; ++k) {
            Cell& cell = screen.cells[random() % 25][random() % 80];
            cell.character = static_cast<uint8_t>(random());
            cell.attribute = static_cast<uint8_t>(random());
        }
        screen.cursor_row = int(random() % 25);
        screen.cursor_col = int(random() % 80);
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        expect_shows(terminal, screen);
        EXPECT_TRUE(terminal.cursor_visible);
        EXPECT_EQ(terminal.row, screen.cursor_row);
        EXPECT_EQ(terminal.col, screen.cursor_col);
    }
}

TEST(TerminalOutput, UnchangedScreenSendsNothing) {
    TerminalOutput output({});
    output.set_synchronized_update(true);
    Screen screen = blank_screen();
    std::string bytes;
    output.render(screen, bytes);
    EXPECT_FALSE(bytes.empty());
    bytes.clear();
    output.render(screen, bytes);
    EXPECT_EQ(bytes, "");
}

TEST(TerminalOutput, OneChangedCellSendsOnlyThatCellAndTheCursor) {
    TerminalOutput output({});
    Screen screen = blank_screen();
    std::string bytes;
    output.render(screen, bytes);
    screen.cells[10][20] = {'x', 0x07};
    screen.cursor_col = 5;
    bytes.clear();
    output.render(screen, bytes);
    // hide cursor, go to 11;21, draw x, cursor to 4;6, show it again
    EXPECT_EQ(bytes, "\x1b[?25l\x1b[11;21Hx\x1b[4;6H\x1b[?25h");
}

TEST(TerminalOutput, SynchronizedUpdateBracketsOnlyWhenEnabled) {
    for (bool on : {false, true}) {
        TerminalOutput output({});
        output.set_synchronized_update(on);
        Screen screen = blank_screen();
        std::string bytes;
        output.render(screen, bytes);
        EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0) == 0, on);
        EXPECT_EQ(bytes.find("\x1b[?2026l") == bytes.size() - 8, on);
    }
}

TEST(TerminalOutput, AttributesBecomeSgrOnlyWhenTheyChange) {
    struct Case {
        ColourMode mode;
        uint8_t attribute;
        const char* sgr;
    } cases[] = {
        {ColourMode::SIXTEEN, 0x07, "\x1b[0;37;40m"},
        {ColourMode::SIXTEEN, 0x1E, "\x1b[0;93;44m"}, // yellow on blue
        {ColourMode::SIXTEEN, 0x4C, "\x1b[0;91;41m"}, // light red on red
        {ColourMode::SIXTEEN, 0x36, "\x1b[0;33;46m"}, // brown on cyan
        {ColourMode::SIXTEEN, 0xF0, "\x1b[0;5;30;47m"},
        {ColourMode::TRUECOLOR, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        {ColourMode::TRUECOLOR, 0x9F, "\x1b[0;5;38;2;255;255;255;48;2;0;0;170m"},
        {ColourMode::MONOCHROME, 0x07, "\x1b[0m"},
        {ColourMode::MONOCHROME, 0x70, "\x1b[0;7m"},
        {ColourMode::MONOCHROME, 0x0F, "\x1b[0;1m"},
        {ColourMode::MONOCHROME, 0x01, "\x1b[0;4m"},
        {ColourMode::MONOCHROME, 0x87, "\x1b[0;5m"},
    };
    for (auto c : cases) {
        TerminalOutput output({c.mode, true, false});
        Screen screen = blank_screen();
        for (int row = 0; row < screen.rows(); ++row)
            for (auto& cell : screen.cells[row])
                cell = {'a', c.attribute};
        std::string bytes;
        output.render(screen, bytes);
        size_t first = bytes.find(c.sgr + std::string("a"));
        EXPECT_NE(first, std::string::npos) << int(c.attribute);
        EXPECT_EQ(bytes.find("m", first + std::string(c.sgr).size()), std::string::npos)
            << "second SGR for attribute " << int(c.attribute);
    }
}

TEST(TerminalOutput, SgrDeltaNamesOnlyWhatChanged) {
    TerminalOutput output({});
    Screen screen = blank_screen();
    screen.cells[0][0] = {'a', 0x17};
    screen.cells[0][1] = {'b', 0x1E}; // foreground only
    screen.cells[0][2] = {'c', 0x4E}; // background only
    screen.cells[0][3] = {'d', 0xCE}; // blink only
    std::string bytes;
    output.render(screen, bytes);
    EXPECT_NE(bytes.find("a\x1b[93mb\x1b[41mc\x1b[5md\x1b[25;37;40m"), std::string::npos);
}

TEST(TerminalOutput, MonochromeBlankAttributesDrawSpaces) {
    TerminalOutput output({ColourMode::MONOCHROME, true, false});
    Screen screen = blank_screen();
    screen.cells[0][0] = {'Z', 0x00};
    screen.cells[0][1] = {'Y', 0x77};
    std::string bytes;
    output.render(screen, bytes);
    EXPECT_EQ(bytes.find('Z'), std::string::npos);
    EXPECT_EQ(bytes.find('Y'), std::string::npos);
}

TEST(TerminalOutput, ControlBytesAndBoxGlyphs) {
    struct Case {
        bool utf8;
        uint8_t character;
        std::string drawn;
    } cases[] = {
        {true, 0x1B, "\xE2\x86\x90"}, // left arrow, never a raw ESC
        {true, 0x0D, "\xE2\x99\xAA"}, // note
        {true, 0x00, " "},
        {true, 0xC9, "\xE2\x95\x94"},
        {false, 0xC9, "+"},
        {false, 0x1B, "<"},
        {false, 0xFF, " "},
    };
    for (const auto& c : cases) {
        TerminalOutput output({ColourMode::SIXTEEN, c.utf8, false});
        Screen screen = blank_screen();
        std::string bytes;
        output.render(screen, bytes);
        screen.cells[5][5].character = c.character;
        bytes.clear();
        output.render(screen, bytes);
        EXPECT_NE(bytes.find("\x1b[6;6H" + c.drawn), std::string::npos) << int(c.character);
    }
}

TEST(TerminalOutput, CursorShapesAndHiding) {
    struct Case {
        uint16_t shape;
        int row;
        const char* expected; // after a first frame with the small CGA cursor
    } cases[] = {
        {0x0607, 3, ""},         {0x0B0C, 3, ""},          {0x0407, 3, "\x1b[1 q"},
        {0x070B, 3, "\x1b[1 q"}, {0x2000, 3, "\x1b[?25l"}, {0x0607, -1, "\x1b[?25l"},
    };
    for (auto c : cases) {
        TerminalOutput output({});
        Screen screen = blank_screen();
        screen.cursor_shape = 0x0607;
        std::string bytes;
        output.render(screen, bytes);
        screen.cursor_shape = c.shape;
        screen.cursor_row = c.row;
        bytes.clear();
        output.render(screen, bytes);
        if (*c.expected == 0)
            EXPECT_EQ(bytes, "") << std::hex << c.shape;
        else
            EXPECT_NE(bytes.find(c.expected), std::string::npos) << std::hex << c.shape;
    }
}

TEST(TerminalOutput, SmallTerminalShowsNoticeThenRepaintsWhenLargeEnough) {
    TerminalOutput output({});
    Screen screen = blank_screen();
    screen.cells[0][0].character = 'K';
    std::string bytes;
    output.render(screen, bytes);
    output.set_terminal_size(24, 80);
    bytes.clear();
    output.render(screen, bytes);
    EXPECT_NE(bytes.find("smaller than 80 x 25"), std::string::npos);
    bytes.clear();
    output.render(screen, bytes);
    EXPECT_EQ(bytes, "") << "the notice is drawn once";
    output.set_terminal_size(30, 100);
    bytes.clear();
    output.render(screen, bytes);
    ModelTerminal terminal;
    terminal.feed(bytes);
    expect_shows(terminal, screen);
}

TEST(TerminalOutput, RestoreSequenceGivesTheTerminalBack) {
    TerminalOutput output({});
    std::string restore = output.restore_sequence(true);
    for (const char* part : {"\x1b[<u", "\x1b[?25h", "\x1b[?7h", "\x1b[?2004l"})
        EXPECT_NE(restore.find(part), std::string::npos) << part + 1;
    EXPECT_EQ(restore.substr(restore.size() - 8), "\x1b[?1049l");
    EXPECT_EQ(output.restore_sequence(false).find("\x1b[<u"), std::string::npos);
}

namespace {
int ansi(int pc) {
    return (pc & 0x0A) | (pc & 1) << 2 | (pc & 4) >> 2;
}

// Glyphs and colours as the screen holds them: a blank's foreground is not seen.
void expect_shows_in_colour(const ModelTerminal& terminal, const Screen& screen) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            const Cell& cell = screen.cells[r][c];
            ASSERT_EQ(terminal.glyph[r][c], cp437_to_unicode(cell.character)) << r << "," << c;
            auto [fg, bg] = ModelTerminal::colours(terminal.sgr[r][c]);
            ASSERT_EQ(bg, ansi(cell.attribute >> 4 & 7)) << r << "," << c;
            if (cell.character != ' ') {
                ASSERT_EQ(fg, ansi(cell.attribute & 0x0F)) << r << "," << c;
            }
        }
}
} // namespace

TEST(TerminalOutput, MovedCellsAndRowsAndErasedEndsShowTheScreen) {
    // Frames as an editor makes them: characters typed and deleted inside lines, rows
    // scrolled up and down inside a window between a fixed header and status line, lines
    // ending in blanks, in several colours. The model terminal checks every glyph and colour.
    TerminalOutput output({ColourMode::SIXTEEN, true, false});
    ModelTerminal terminal;
    Screen screen = blank_screen();
    std::mt19937 random(11);
    auto random_line = [&](int row) {
        int length = int(random() % 80);
        uint8_t colour = static_cast<uint8_t>(random() % 3 == 0 ? 0x1E : 0x07);
        for (int c = 0; c < 80; ++c)
            screen.cells[row][c] = {static_cast<uint8_t>(c < length ? 'a' + random() % 26 : ' '),
                                    colour};
    };
    for (int row = 0; row < 25; ++row)
        random_line(row);
    for (int frame = 0; frame < 400; ++frame) {
        int kind = int(random() % 5);
        int row = 1 + int(random() % 23);
        int col = int(random() % 70);
        Cell* cells = screen.cells[row].data();
        if (kind == 0) { // typed: the rest of the line moves right
            for (int c = 79; c > col; --c)
                cells[c] = cells[c - 1];
            cells[col] = {static_cast<uint8_t>('A' + random() % 26), cells[col].attribute};
        } else if (kind == 1) { // deleted: the rest moves left, a blank comes in
            for (int c = col; c < 79; ++c)
                cells[c] = cells[c + 1];
            cells[79] = {' ', cells[78].attribute};
        } else if (kind == 2 || kind == 3) { // the window (rows 2..22) scrolls by 1..3 rows
            int k = 1 + int(random() % 3);
            if (kind == 2) {
                for (int r = 2; r + k <= 22; ++r)
                    std::copy(screen.cells[r + k].begin(), screen.cells[r + k].end(),
                              screen.cells[r].begin());
                for (int r = 23 - k; r <= 22; ++r)
                    random_line(r);
            } else {
                for (int r = 22; r - k >= 2; --r)
                    std::copy(screen.cells[r - k].begin(), screen.cells[r - k].end(),
                              screen.cells[r].begin());
                for (int r = 2; r < 2 + k; ++r)
                    random_line(r);
            }
        } else {
            random_line(row);
        }
        screen.cells[24][int(random() % 80)].character = static_cast<uint8_t>('0' + frame % 10);
        screen.cursor_row = row;
        screen.cursor_col = col;
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        expect_shows_in_colour(terminal, screen);
        if (::testing::Test::HasFailure())
            return;
        ASSERT_EQ(terminal.row, screen.cursor_row);
        ASSERT_EQ(terminal.col, screen.cursor_col);
    }
}

TEST(TerminalOutput, MovesAreUsedWhereTheyAreCheaper) {
    struct Case {
        const char* name;
        int kind; // 0 typed at column 10 of row 5, 1 deleted there, 2 window scrolled up a row
        const char* sent;
    } cases[] = {
        {"insert", 0, "\x1b[@"},
        {"delete", 1, "\x1b[P"},
        {"scroll", 2, "\x1b[M"},
    };
    for (const Case& c : cases) {
        TerminalOutput output({});
        Screen screen = blank_screen();
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 60; ++col)
                screen.cells[row][col].character = static_cast<uint8_t>('a' + (row + col) % 26);
        std::string bytes;
        output.render(screen, bytes);
        Cell* cells = screen.cells[5].data();
        if (c.kind == 0) {
            for (int col = 79; col > 10; --col)
                cells[col] = cells[col - 1];
            cells[10].character = 'X';
        } else if (c.kind == 1) {
            for (int col = 10; col < 79; ++col)
                cells[col] = cells[col + 1];
        } else {
            for (int row = 1; row < 23; ++row)
                std::copy(screen.cells[row + 1].begin(), screen.cells[row + 1].end(),
                          screen.cells[row].begin());
        }
        bytes.clear();
        output.render(screen, bytes);
        EXPECT_NE(bytes.find(c.sent), std::string::npos) << c.name;
        EXPECT_LT(bytes.size(), c.kind == 2 ? 120u : 40u) << c.name;
        ModelTerminal terminal;
        // A fresh model replaying both frames ends on the same screen.
        TerminalOutput replay({});
        Screen start = blank_screen();
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 60; ++col)
                start.cells[row][col].character = static_cast<uint8_t>('a' + (row + col) % 26);
        std::string first;
        replay.render(start, first);
        terminal.feed(first);
        std::string second;
        replay.render(screen, second);
        terminal.feed(second);
        expect_shows(terminal, screen);
    }
}

TEST(TerminalOutput, NothingOnAWiderTerminalMovesUnlessItsOutsideIsKnown) {
    for (int outside : {-1, 0x07}) {
        TerminalOutput output({});
        output.set_terminal_size(30, 100);
        if (outside >= 0)
            output.set_margin_attribute(static_cast<uint8_t>(outside));
        Screen screen = blank_screen();
        for (int col = 0; col < 60; ++col)
            screen.cells[5][col].character = static_cast<uint8_t>('a' + col % 26);
        std::string bytes;
        output.render(screen, bytes);
        for (int col = 79; col > 10; --col)
            screen.cells[5][col] = screen.cells[5][col - 1];
        bytes.clear();
        output.render(screen, bytes);
        // ICH pushes a cell past column 80; it is erased again there in the outside colour.
        EXPECT_EQ(bytes.find("\x1b[@") != std::string::npos, outside >= 0) << outside;
        if (outside >= 0) {
            EXPECT_NE(bytes.find(";81H"), std::string::npos);
        }
    }
}

TEST(TerminalOutput, CursorStyleAndAltModeGoBackOnlyAsTheTerminalReportedThem) {
    struct Case {
        int style; // the DECRQSS answer, -1 none
        int meta;  // the DECRPM answer for 1036, 0 none
        const char* sent;
        const char* not_sent;
    } cases[] = {
        {2, 1, "\x1b[2 q", "\x1b[0 q"},       // a steady block stays steady
        {2, 1, "\x1b[?1036h", "\x1b[?1036l"}, // metaSendsEscape stays on
        {4, 2, "\x1b[?1036l", "\x1b[?1036h"},
        {0, 0, "\x1b[0 q", "\x1b[?1036"}, // no answer about 1036: nothing
        {-1, 4, "\x1b[?1049l", " q"},     // no answer at all: no guess either
    };
    for (const Case& c : cases) {
        TerminalOutput output({});
        output.set_saved_cursor_style(c.style);
        output.set_saved_meta_sends_escape(c.meta);
        std::string restore = output.restore_sequence(false);
        EXPECT_NE(restore.find(c.sent), std::string::npos) << c.sent + 1;
        EXPECT_EQ(restore.find(c.not_sent), std::string::npos) << c.not_sent + 1;
    }
}

TEST(TerminalOutput, CellsBeyondTheScreenAreClearedInTheMarginBackground) {
    // The SGR in effect when the terminal's screen is cleared, in 16-colour mode.
    auto clearing_sgr = [](const std::string& bytes) {
        size_t clear = bytes.find("\x1b[H\x1b[2J");
        size_t sgr = bytes.rfind("\x1b[", clear == std::string::npos ? 0 : clear - 1);
        return clear == std::string::npos || sgr == std::string::npos
                   ? std::string("(none)")
                   : bytes.substr(sgr, clear - sgr);
    };
    struct Case {
        int rows, columns;
        int margin; // -1: not set
        const char* sgr;
    } cases[] = {
        {30, 100, 0x17, "\x1b[0;37;44m"}, // light grey on blue: the blue reaches the edges
        {25, 100, 0x17, "\x1b[0;37;44m"},
        {25, 80, 0x17, "\x1b[0m"}, // nothing beyond the screen
        {30, 100, -1, "\x1b[0m"},
    };
    for (const Case& c : cases) {
        TerminalOutput output({});
        output.set_terminal_size(c.rows, c.columns);
        if (c.margin >= 0)
            output.set_margin_attribute(static_cast<uint8_t>(c.margin));
        std::string bytes;
        output.render(blank_screen(), bytes);
        EXPECT_EQ(clearing_sgr(bytes), c.sgr) << c.rows << "x" << c.columns;
    }
    // A margin colour given after the first frame repaints the whole terminal in it.
    TerminalOutput output({});
    output.set_terminal_size(30, 100);
    std::string bytes;
    output.render(blank_screen(), bytes);
    output.set_margin_attribute(0x17);
    bytes.clear();
    output.render(blank_screen(), bytes);
    EXPECT_EQ(clearing_sgr(bytes), "\x1b[0;37;44m");
}

TEST(TerminalOutput, AScreenOfAnySizeIsDrawnWhole) {
    // A screen as small as the terminal's least size, then one wider than 80 columns cut at
    // the model's 80 (the terminal's edge): every cell the terminal has shows the screen's.
    for (auto [rows, columns] : {std::pair{12, 40}, {25, 80}, {20, 60}}) {
        TerminalOutput output({ColourMode::SIXTEEN, true, false});
        output.set_terminal_size(rows, columns);
        Screen screen(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                screen.cells[r][c].character = static_cast<uint8_t>('a' + (r * 7 + c) % 26);
        std::string bytes;
        output.render(screen, bytes);
        ModelTerminal terminal;
        terminal.feed(bytes);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                ASSERT_EQ(terminal.glyph[r][c], static_cast<char32_t>(screen.cells[r][c].character))
                    << rows << "x" << columns << " " << r << "," << c;
    }
}

TEST(TerminalOutput, ACentredScreenStandsInTheMiddleOfALargerTerminal) {
    TerminalOutput output({});
    output.set_terminal_size(31, 100);
    output.set_centred(true);
    output.set_margin_attribute(0x07);
    Screen screen = blank_screen();
    screen.cells[0][0].character = 'K';
    screen.cursor_row = 24;
    screen.cursor_col = 79;
    std::string bytes;
    output.render(screen, bytes);
    // Row 0, column 0 of the screen is the terminal's row 4, column 11 (1-based).
    EXPECT_NE(bytes.find("\x1b[4;11HK"), std::string::npos) << bytes;
    // The screen's last row on the terminal's row 28; the cursor at its column 90.
    size_t last_row = bytes.find("\x1b[28;11H");
    EXPECT_NE(last_row, std::string::npos);
    EXPECT_NE(bytes.find("\x1b[90G", last_row), std::string::npos) << "the cursor";
}

TEST(TerminalOutput, OneRowShortTheLastRowStandsOverABlankRowAboveIt) {
    struct Case {
        const char* row_23;
        const char* shown_on_23; // what the terminal's last row shows
    } cases[] = {
        {"", "Cannot write"}, // a blank row gives way to the message below it
        {"chart", "chart"},   // a row with text keeps its place: the last row is cut
    };
    for (const Case& c : cases) {
        TerminalOutput output({ColourMode::SIXTEEN, true, false});
        output.set_terminal_size(24, 80);
        output.set_minimum_size(24, 80);
        output.set_fold_last_row(true);
        Screen screen = blank_screen();
        for (int i = 0; c.row_23[i] != '\0'; ++i)
            screen.cells[23][i].character = static_cast<uint8_t>(c.row_23[i]);
        const std::string message = "Cannot write";
        for (size_t i = 0; i < message.size(); ++i)
            screen.cells[24][i].character = static_cast<uint8_t>(message[i]);
        std::string bytes;
        output.render(screen, bytes);
        ModelTerminal terminal;
        terminal.feed(bytes);
        std::string shown;
        for (size_t i = 0; i < std::strlen(c.shown_on_23); ++i)
            shown += static_cast<char>(terminal.glyph[23][i]);
        EXPECT_EQ(shown, c.shown_on_23);
        EXPECT_EQ(bytes.find("smaller than"), std::string::npos);
    }
}
