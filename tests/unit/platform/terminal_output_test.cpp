// Terminal output: frames replayed on a small model terminal, colours, cursor, notices.
#include "platform/terminal_output.hpp"

#include "platform/cp437.hpp"
#include "platform/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace {

// A model terminal that understands exactly the sequences the encoder may send, and
// fails the test on anything else (a raw control byte, an unknown sequence, a character that
// changes what the terminal does with its columns). A wide character takes two cells, the
// second WIDE_TAIL; what covers half of one blanks its other half, as terminals do.
template <int ROWS, int COLUMNS> struct ModelTerminalOf {
    char32_t glyph[ROWS][COLUMNS];
    std::u32string marks[ROWS][COLUMNS]; // combining marks drawn on the glyph
    std::string sgr[ROWS][COLUMNS];      // the SGR parameters in effect when the glyph was drawn
    bool ascii_only = false;             // a terminal without UTF-8
    int drawn_row = -1, drawn_col = -1;  // the cell a combining mark would go to
    std::string pen = "0";
    int row = 0, col = 0;
    bool cursor_visible = true;
    int cursor_style = 0;
    int synchronized_depth = 0;
    int top = 0, bottom = ROWS - 1; // scroll region

    ModelTerminalOf() { clear(); }
    void clear() {
        for (auto& r : glyph)
            for (auto& g : r)
                g = U' ';
        for (auto& r : marks)
            for (auto& m : r)
                m.clear();
    }

    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = bytes[i];
            if (b < 0x20)
                drawn_row = drawn_col = -1;
            if (b == 0x1B) {
                i = sequence(bytes, i);
                continue;
            }
            if (b == '\r') {
                col = 0;
                ++i;
                continue;
            }
            if (b == '\n') {
                // The output is not post-processed: a line feed goes down one row, in the
                // same column; never on the region's last row or the screen's, where it scrolls.
                ASSERT_TRUE(row != bottom && row < ROWS - 1) << "a line feed that would scroll";
                ++row;
                ++i;
                continue;
            }
            if (b == '\b') {
                ASSERT_GT(col, 0) << "a backspace in the first column";
                --col;
                ++i;
                continue;
            }
            ASSERT_GE(b, 0x20) << "raw control byte " << int(b);
            ASSERT_TRUE(b < 0x80 || !ascii_only) << "a byte beyond ASCII";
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
            ASSERT_LT(row, ROWS);
            ASSERT_LT(col, COLUMNS);
            ASSERT_FALSE((cp >= 0x80 && cp < 0xA0) || (cp >= 0xD800 && cp < 0xE000) ||
                         (cp & 0xFFFE) == 0xFFFE || cp == 0xFEFF || cp == 0xFE0E || cp == 0xFE0F ||
                         (cp >= 0x200B && cp < 0x2010) || (cp >= 0x2028 && cp < 0x202F) ||
                         (cp >= 0x2060 && cp < 0x2070))
                << "sent U+" << std::hex << int(cp);
            const int width = char_cells(cp);
            if (width == 0) {
                ASSERT_GE(drawn_row, 0) << "a mark with no character to go on";
                marks[drawn_row][drawn_col] += cp;
                continue;
            }
            ASSERT_TRUE(width == 1 || col + 1 < COLUMNS) << "a wide character in the last column";
            overwrite(row, col);
            if (width == 2)
                overwrite(row, col + 1);
            glyph[row][col] = cp;
            marks[row][col].clear();
            sgr[row][col] = pen;
            if (width == 2) {
                glyph[row][col + 1] = WIDE_TAIL;
                marks[row][col + 1].clear();
                sgr[row][col + 1] = pen;
            }
            drawn_row = row;
            drawn_col = col;
            col = std::min(COLUMNS - 1, col + width);
        }
    }

    bool wide_head(int r, int c) const { return c + 1 < COLUMNS && glyph[r][c + 1] == WIDE_TAIL; }
    // A glyph goes to (r, c): a wide character it covers half of loses its other half.
    void overwrite(int r, int c) {
        if (glyph[r][c] == WIDE_TAIL && c > 0)
            damage(r, c - 1);
        else if (wide_head(r, c))
            damage(r, c + 1);
    }
    void damage(int r, int c) {
        glyph[r][c] = U' ';
        marks[r][c].clear();
        sgr[r][c] = "damaged";
    }
    // Moves, inserts and erases that would cut a wide character (what terminals do then
    // differs from one to the next).
    void expect_whole(int r, int c, const char* what) const {
        EXPECT_TRUE(c >= COLUMNS || glyph[r][c] != WIDE_TAIL) << what << " cuts a wide character";
    }

    void blank(int r, int c) {
        glyph[r][c] = U' ';
        marks[r][c].clear();
        sgr[r][c] = pen;
    }
    void copy_cell(int r, int c, int from_r, int from_c) {
        glyph[r][c] = glyph[from_r][from_c];
        marks[r][c] = marks[from_r][from_c];
        sgr[r][c] = sgr[from_r][from_c];
    }

    int saved_row = 0, saved_col = 0; // DECSC: the cursor's place and the pen
    std::string saved_pen = "0";

    size_t sequence(const std::string& bytes, size_t i) {
        drawn_row = drawn_col = -1;
        if (i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
            if (bytes[i + 1] == '7') {
                saved_row = row;
                saved_col = col;
                saved_pen = pen;
            } else {
                row = saved_row;
                col = saved_col;
                pen = saved_pen;
            }
            return i + 2;
        }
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
        // Each parameter of a list, 1 where it is left out.
        auto parameter = [&](size_t index) {
            size_t start = 0;
            for (size_t k = 0; k < index && start != std::string::npos; ++k) {
                start = params.find(';', start);
                if (start != std::string::npos)
                    ++start;
            }
            if (start == std::string::npos || start >= params.size() || params[start] == ';')
                return 1;
            return std::stoi(params.substr(start));
        };
        if (final == 'H') {
            row = parameter(0) - 1;
            col = parameter(1) - 1;
        } else if (final == 'J' && params == "2") {
            expect_plain("a clear");
            clear();
        } else if (final == 'm') {
            pen = canonical(params.rfind("0", 0) == 0 ? params : pen + ";" + params);
        } else if (params == "?25" && (final == 'h' || final == 'l')) {
            cursor_visible = final == 'h';
        } else if (params == "?2026" && (final == 'h' || final == 'l')) {
            synchronized_depth += final == 'h' ? 1 : -1;
        } else if (final == 'q' && params.size() == 2 && params[1] == ' ') {
            cursor_style = params[0] - '0';
        } else if (final == 'c' && params.size() == 2 && params[0] == '?') {
            cursor_style = params[1] - '0'; // the Linux console's cursor shapes
        } else if (numeric && final == 'G') {
            col = n - 1;
        } else if (numeric && final == 'd') {
            row = n - 1;
        } else if (numeric && final == 'C') {
            col = std::min(COLUMNS - 1, col + n);
        } else if (numeric && final == 'D') {
            col = std::max(0, col - n);
        } else if (numeric && final == 'A') {
            row = std::max(row >= top ? top : 0, row - n);
        } else if (numeric && final == 'B') {
            row = std::min(row <= bottom ? bottom : ROWS - 1, row + n);
        } else if (numeric && final == '@') {
            expect_whole(row, col, "an insert");
            expect_whole(row, COLUMNS - n, "an insert");
            for (int c = COLUMNS - 1; c >= col; --c) {
                if (c - n >= col) {
                    copy_cell(row, c, row, c - n);
                } else {
                    blank(row, c);
                }
            }
        } else if (numeric && final == 'P') {
            expect_whole(row, col, "a delete");
            expect_whole(row, col + n, "a delete");
            for (int c = col; c < COLUMNS; ++c) {
                if (c + n < COLUMNS) {
                    copy_cell(row, c, row, c + n);
                } else {
                    blank(row, c);
                }
            }
        } else if (numeric && final == 'X') {
            expect_plain("an erase");
            expect_whole(row, col, "an erase");
            expect_whole(row, col + n, "an erase");
            for (int c = col; c < std::min(COLUMNS, col + n); ++c)
                blank(row, c);
        } else if (final == 'r') {
            top = 0;
            bottom = ROWS - 1;
            if (!params.empty()) {
                top = std::stoi(params) - 1;
                bottom = std::stoi(params.substr(params.find(';') + 1)) - 1;
            }
            row = col = 0;
        } else if (numeric && (final == 'S' || final == 'T')) {
            expect_plain("a scroll");
            scroll(top, final == 'S' ? n : -n); // the cursor stays
        } else if (numeric && (final == 'M' || final == 'L')) {
            expect_plain("a scroll");
            EXPECT_TRUE(row >= top && row <= bottom) << "lines moved outside the region";
            auto copy_row = [&](int to, int from) {
                for (int c = 0; c < COLUMNS; ++c)
                    copy_cell(to, c, from, c);
            };
            if (final == 'M') {
                for (int r = row; r <= bottom; ++r) {
                    if (r + n <= bottom)
                        copy_row(r, r + n);
                    else
                        for (int c = 0; c < COLUMNS; ++c)
                            blank(r, c);
                }
            } else {
                for (int r = bottom; r >= row; --r) {
                    if (r - n >= row)
                        copy_row(r, r - n);
                    else
                        for (int c = 0; c < COLUMNS; ++c)
                            blank(r, c);
                }
            }
            col = 0;
        } else {
            ADD_FAILURE() << "unexpected sequence " << params << final;
        }
        return j + 1;
    }

    // Rows top..bottom of the region move up by n (down when negative); blanks come in.
    void scroll(int from, int n) {
        for (int k = 0; k < std::abs(n); ++k) {
            if (n > 0)
                for (int r = from; r <= bottom; ++r)
                    for (int c = 0; c < COLUMNS; ++c)
                        if (r < bottom) {
                            copy_cell(r, c, r + 1, c);
                        } else {
                            blank(r, c);
                        }
            else
                for (int r = bottom; r >= from; --r)
                    for (int c = 0; c < COLUMNS; ++c)
                        if (r > from) {
                            copy_cell(r, c, r - 1, c);
                        } else {
                            blank(r, c);
                        }
        }
    }

    // What a terminal erases with in reverse video differs from one to the next.
    void expect_plain(const char* what) const {
        EXPECT_FALSE(colours(pen).reversed) << what << " in reverse video";
    }

    struct Colours {
        int fg, bg; // PC colour numbers, -1 for the terminal's own
        bool reversed;
    };
    // The colours the pen of a cell shows, in 16 colours or in truecolor (VGA RGB), as PC
    // colour numbers, reverse video applied.
    static Colours colours(const std::string& pen) {
        Colours c = slots(pen);
        if (c.reversed)
            std::swap(c.fg, c.bg);
        return c;
    }
    // A pen of the same colours in few parameters (what an SGR adds is kept short).
    static std::string canonical(const std::string& pen) {
        Colours c = slots(pen);
        std::string out = "0";
        if (c.reversed)
            out += ";7";
        if (c.fg >= 0)
            out += ";" + std::to_string(c.fg < 8 ? 30 + ansi(c.fg) : 90 + ansi(c.fg) - 8);
        if (c.bg >= 0)
            out += ";" + std::to_string(c.bg < 8 ? 40 + ansi(c.bg) : 100 + ansi(c.bg) - 8);
        return out;
    }
    static int ansi(int pc) { return (pc & 0x0A) | (pc & 1) << 2 | (pc & 4) >> 2; }
    // The colours set in the foreground and background places, and reverse video.
    static Colours slots(const std::string& pen) {
        static const uint32_t VGA[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
        auto pc = [](int ansi) { return (ansi & 0x0A) | (ansi & 1) << 2 | (ansi & 4) >> 2; };
        std::vector<int> values;
        size_t start = 0;
        while (start <= pen.size()) {
            size_t end = pen.find(';', start);
            values.push_back(std::stoi(pen.substr(start, end - start)));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        int fg = -1, bg = -1;
        bool reversed = false;
        for (size_t k = 0; k < values.size(); ++k) {
            int v = values[k];
            if (v == 0) {
                fg = bg = -1;
                reversed = false;
            } else if (v == 7 || v == 27) {
                reversed = v == 7;
            } else if (v >= 30 && v <= 37) {
                fg = pc(v - 30);
            } else if (v >= 90 && v <= 97) {
                fg = pc(v - 90 + 8);
            } else if (v >= 40 && v <= 47) {
                bg = pc(v - 40);
            } else if (v >= 100 && v <= 107) {
                bg = pc(v - 100 + 8);
            } else if ((v == 38 || v == 48) && k + 4 < values.size() && values[k + 1] == 2) {
                uint32_t rgb = values[k + 2] << 16 | values[k + 3] << 8 | values[k + 4];
                int colour = int(std::find(VGA, VGA + 16, rgb) - VGA);
                EXPECT_LT(colour, 16) << "not a VGA colour: " << std::hex << rgb;
                (v == 38 ? fg : bg) = colour;
                k += 4;
            }
        }
        return {fg, bg, reversed};
    }
};
using ModelTerminal = ModelTerminalOf<25, 80>;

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

// Glyphs and colours as the screen holds them: a blank's foreground is not seen.
void expect_shows_in_colour(const ModelTerminal& terminal, const Screen& screen) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            const Cell& cell = screen.cells[r][c];
            ASSERT_EQ(terminal.glyph[r][c], cp437_to_unicode(cell.character)) << r << "," << c;
            auto [fg, bg, reversed] = ModelTerminal::colours(terminal.sgr[r][c]);
            ASSERT_EQ(bg, cell.attribute >> 4 & 7) << r << "," << c;
            if (cell.character != ' ') {
                ASSERT_EQ(fg, cell.attribute & 0x0F) << r << "," << c;
            }
        }
}

// What a cell of the screen shows on the terminal: its characters (shown_characters),
// WIDE_TAIL beside a wide one, a blank for half of a wide one without its other half.
std::u32string expected_cell(const Screen& screen, int r, int c) {
    auto characters = [&](int col) {
        char32_t shown[SHOWN_CHARACTERS];
        return std::u32string(shown, shown_characters(screen.cells[r][col].character, shown));
    };
    auto tail = [&](int col) { return screen.cells[r][col].character == WIDE_TAIL; };
    auto pair = [&](int head) {
        return head >= 0 && head + 1 < screen.cols() && !tail(head) && tail(head + 1) &&
               char_cells(characters(head)[0]) == 2;
    };
    if (tail(c))
        return pair(c - 1) ? std::u32string(1, WIDE_TAIL) : U" ";
    const std::u32string shown = characters(c);
    return char_cells(shown[0]) == 2 && !pair(c) ? U" " : shown;
}

// Every cell as expected_cell says, in the colours of the cell (of its first half for the
// second half of a wide character): a blank's foreground is not seen.
template <int ROWS, int COLUMNS>
void expect_shows_cells(const ModelTerminalOf<ROWS, COLUMNS>& terminal, const Screen& screen) {
    for (int r = 0; r < screen.rows(); ++r)
        for (int c = 0; c < screen.cols(); ++c) {
            const std::u32string expected = expected_cell(screen, r, c);
            ASSERT_EQ(terminal.glyph[r][c] + terminal.marks[r][c], expected) << r << "," << c;
            ASSERT_NE(terminal.sgr[r][c], "damaged") << r << "," << c;
            const Cell& cell = screen.cells[r][expected[0] == WIDE_TAIL ? c - 1 : c];
            auto [fg, bg, reversed] = ModelTerminal::colours(terminal.sgr[r][c]);
            ASSERT_EQ(bg, cell.attribute >> 4 & 7) << r << "," << c;
            if (expected != U" ") {
                ASSERT_EQ(fg, cell.attribute & 0x0F) << r << "," << c;
            }
        }
}

} // namespace

TEST(TerminalOutput, FramesReplayedOnAModelTerminalShowTheScreen) {
    for (ColourMode mode : {ColourMode::SIXTEEN, ColourMode::TRUECOLOR}) {
        SCOPED_TRACE(int(mode));
        TerminalOutput output({mode, true, false});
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
    // go to 11;21, draw x, cursor to 4;6: the cursor is not hidden and shown for that
    EXPECT_EQ(bytes, "\x1b[11;21Hx\x1b[4;6H");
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
        // A frame of one cell reaches the terminal in one read: no brackets.
        screen.cells[3][3].character = 'x';
        bytes.clear();
        output.render(screen, bytes);
        EXPECT_EQ(bytes.find("\x1b[?2026"), std::string::npos);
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
    struct Case {
        ColourMode mode;
        const char* sent;
    } cases[] = {
        {ColourMode::SIXTEEN, "a\x1b[93mb\x1b[41mc\x1b[5md\x1b[25;37;40m"},
        {ColourMode::TRUECOLOR, "a\x1b[38;2;255;255;85mb\x1b[48;2;170;0;0mc\x1b[5md"},
    };
    for (const Case& c : cases) {
        TerminalOutput output({c.mode, true, false});
        Screen screen = blank_screen();
        screen.cells[0][0] = {'a', 0x17};
        screen.cells[0][1] = {'b', 0x1E}; // foreground only
        screen.cells[0][2] = {'c', 0x4E}; // background only
        screen.cells[0][3] = {'d', 0xCE}; // blink only
        std::string bytes;
        output.render(screen, bytes);
        EXPECT_NE(bytes.find(c.sent), std::string::npos) << int(c.mode);
    }
}

// Where the colours wanted are those in effect the other way round, SGR 7 is all it takes;
// what the terminal erases with is never left to reverse video.
TEST(TerminalOutput, ReverseVideoWhereItIsShorterButNeverToErase) {
    for (ColourMode mode : {ColourMode::SIXTEEN, ColourMode::TRUECOLOR}) {
        TerminalOutput output({mode, true, false});
        ModelTerminal terminal;
        Screen screen = blank_screen();
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        // Red on black, then black on red to the end of the row: erased there.
        for (int col = 0; col < 80; ++col)
            screen.cells[6][col] = {static_cast<uint8_t>(col < 2   ? 'a' + col
                                                         : col < 4 ? 'x'
                                                                   : ' '),
                                    static_cast<uint8_t>(col < 2 ? 0x04 : 0x40)};
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        EXPECT_NE(bytes.find("ab\x1b[7mxx"), std::string::npos) << int(mode);
        EXPECT_NE(bytes.find("X"), std::string::npos) << "the blanks are erased";
        expect_shows_in_colour(terminal, screen);
    }
}

// The shortest move from the cursor (row 10, column 40) to a changed cell.
TEST(TerminalOutput, CursorMovesTakeTheShortestForm) {
    struct Case {
        int row, col;
        const char* move;
    } cases[] = {
        {10, 39, "\b"},          {10, 37, "\b\b\b"},     {10, 30, "\x1b[31G"}, {10, 43, "\x1b[3C"},
        {11, 40, "\n"},          {12, 41, "\x1b[C\n\n"}, {11, 0, "\r\n"},      {9, 40, "\x1b[A"},
        {4, 40, "\x1b[6A"},      {0, 79, "\x1b[;80H"},   {4, 0, "\x1b[5H"},    {0, 0, "\x1b[H"},
        {24, 58, "\x1b[25;59H"},
    };
    for (const Case& c : cases) {
        TerminalOutput output({});
        ModelTerminal terminal;
        Screen screen = blank_screen();
        screen.cursor_row = 10;
        screen.cursor_col = 40;
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        screen.cells[c.row][c.col].character = 'x';
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        EXPECT_EQ(bytes.rfind(std::string(c.move) + "x", 0), 0u)
            << c.row << "," << c.col << ": " << bytes.substr(1);
        expect_shows(terminal, screen);
        EXPECT_EQ(terminal.row, 10);
        EXPECT_EQ(terminal.col, 40);
    }
}

// The cursor is hidden while a large frame is drawn, not around a small one.
TEST(TerminalOutput, OnlyLargeFramesHideTheCursor) {
    for (bool synchronized : {false, true}) {
        TerminalOutput output({});
        output.set_synchronized_update(synchronized);
        Screen screen = blank_screen();
        std::string bytes;
        output.render(screen, bytes);
        screen.cells[7][7].character = 'x';
        bytes.clear();
        output.render(screen, bytes);
        EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos) << synchronized;
        for (int row = 1; row < 20; ++row)
            for (int col = 0; col < 60; ++col)
                screen.cells[row][col].character = static_cast<uint8_t>('a' + (row * col) % 26);
        bytes.clear();
        output.render(screen, bytes);
        const size_t hidden = bytes.find("\x1b[?25l");
        EXPECT_EQ(hidden != std::string::npos, !synchronized);
        if (!synchronized) {
            EXPECT_LT(hidden, bytes.find('a'));
            EXPECT_NE(bytes.find("\x1b[?25h", hidden), std::string::npos);
        }
    }
}

// A window scrolled by a line, again and again: the scroll region is set once and each scroll
// is one SU; what the terminal is given back and a repaint from scratch set it back.
TEST(TerminalOutput, OneLineScrollsKeepTheirScrollRegion) {
    TerminalOutput output({});
    ModelTerminal terminal;
    Screen screen = blank_screen();
    int next_line = 0;
    auto fill_row = [&](int row) {
        for (int col = 0; col < 60; ++col)
            screen.cells[row][col].character = static_cast<uint8_t>('a' + (next_line + col) % 26);
        ++next_line;
    };
    for (int row = 2; row <= 23; ++row)
        fill_row(row);
    std::string bytes;
    output.render(screen, bytes);
    terminal.feed(bytes);
    for (int scroll = 0; scroll < 3; ++scroll) {
        for (int row = 2; row < 23; ++row)
            std::copy(screen.cells[row + 1].begin(), screen.cells[row + 1].end(),
                      screen.cells[row].begin());
        fill_row(23);
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        expect_shows(terminal, screen);
        EXPECT_NE(bytes.find("\x1b[S"), std::string::npos) << scroll;
        EXPECT_EQ(bytes.find("\x1b[3;24r") != std::string::npos, scroll == 0) << scroll;
        EXPECT_LT(bytes.size(), scroll == 0 ? 85u : 75u) << scroll; // 60 glyphs and the rest
    }
    const std::string restore = output.restore_sequence(false);
    EXPECT_LT(restore.find("\x1b[r"), restore.find("\x1b[?1049l"));
    output.invalidate();
    bytes.clear();
    output.render(screen, bytes);
    EXPECT_LT(bytes.find("\x1b[r"), bytes.find("\x1b[2J"));
}

// Typing in a line under a header and a ruler: the character goes in at the cursor, where the
// cursor and colours are kept while the line and column field and the ruler pointer change,
// and taken back at the end. The same frame each time, in few bytes.
TEST(TerminalOutput, TypingSendsTheCharacterAndTheFieldsThatChanged) {
    for (ColourMode mode : {ColourMode::SIXTEEN, ColourMode::TRUECOLOR}) {
        TerminalOutput output({mode, true, false});
        ModelTerminal terminal;
        Screen screen = blank_screen();
        auto header = [&](int col) {
            const std::string position = "1:" + std::to_string(col + 1);
            for (int c = 0; c < 80; ++c)
                screen.cells[0][c] = {' ', 0x40};
            for (size_t k = 0; k < position.size(); ++k)
                screen.cells[0][80 - position.size() + k].character =
                    static_cast<uint8_t>(position[k]);
            for (int c = 0; c < 80; ++c)
                screen.cells[1][c] = {c == col ? uint8_t{0x19} : uint8_t{'.'},
                                      c == col ? uint8_t{0x0C} : uint8_t{0x04}};
            screen.cursor_row = 2;
            screen.cursor_col = col;
        };
        for (int c = 0; c < 60; ++c)
            screen.cells[2][c] = {static_cast<uint8_t>('a' + c % 26), 0x03};
        header(20);
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        for (int col = 20; col < 30; ++col) {
            for (int c = 79; c > col; --c)
                screen.cells[2][c] = screen.cells[2][c - 1];
            screen.cells[2][col].character = 'X';
            header(col + 1);
            bytes.clear();
            output.render(screen, bytes);
            terminal.feed(bytes);
            expect_shows_in_colour(terminal, screen);
            EXPECT_EQ(terminal.row, 2);
            EXPECT_EQ(terminal.col, col + 1);
            if (col > 20) { // the first may still find other colours in effect
                EXPECT_EQ(bytes.rfind("\x1b[@X\x1b"
                                      "7",
                                      0),
                          0u)
                    << bytes.substr(1);
                EXPECT_LE(bytes.size(), mode == ColourMode::SIXTEEN ? 42u : 66u) << int(mode);
            }
        }
    }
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
        ModelTerminal terminal;
        Screen screen = blank_screen();
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        screen.cells[5][5].character = c.character;
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        EXPECT_NE(bytes.find(c.drawn), std::string::npos) << int(c.character);
        EXPECT_EQ(terminal.glyph[5][5],
                  c.utf8 ? cp437_to_unicode(c.character) : static_cast<char32_t>(c.drawn[0]))
            << int(c.character);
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

TEST(TerminalOutput, MovedCellsAndRowsAndErasedEndsShowTheScreen) {
    // Frames as an editor makes them: characters typed and deleted inside lines, rows
    // scrolled up and down inside a window between a fixed header and status line, lines
    // ending in blanks, fields of a few cells changing, in several colours (some the
    // reverse of others). The model terminal checks every glyph and colour.
    struct Mode {
        ColourMode colours;
        bool linux_console;
    } modes[] = {
        {ColourMode::SIXTEEN, false}, {ColourMode::TRUECOLOR, false}, {ColourMode::SIXTEEN, true}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.linux_console                      ? "Linux console"
                     : mode.colours == ColourMode::TRUECOLOR ? "truecolor"
                                                             : "16 colours");
        TerminalOutput output({mode.colours, true, mode.linux_console});
        ModelTerminal terminal;
        Screen screen = blank_screen();
        std::mt19937 random(11);
        constexpr uint8_t COLOURS[] = {0x07, 0x1E, 0x40, 0x04, 0x0C, 0x03, 0x70, 0x8F};
        auto colour = [&] { return COLOURS[random() % std::size(COLOURS)]; };
        auto random_line = [&](int row) {
            int length = int(random() % 80);
            uint8_t colour = static_cast<uint8_t>(random() % 3 == 0 ? 0x1E : 0x07);
            for (int c = 0; c < 80; ++c)
                screen.cells[row][c] = {
                    static_cast<uint8_t>(c < length ? 'a' + random() % 26 : ' '), colour};
        };
        for (int row = 0; row < 25; ++row)
            random_line(row);
        for (int frame = 0; frame < 400; ++frame) {
            int kind = int(random() % 6);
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
            } else if (kind == 4) {
                random_line(row);
            } else { // a field on the header row and one on the status row, the cursor line
                screen.cells[0][70 + random() % 10] = {static_cast<uint8_t>('0' + random() % 10),
                                                       colour()};
                screen.cells[1][col] = {'.', 0x04};
                screen.cells[1][col + 1] = {0x19, 0x0C};
                cells[col] = {static_cast<uint8_t>('a' + random() % 26), colour()};
            }
            screen.cells[24][int(random() % 80)] = {static_cast<uint8_t>('0' + frame % 10),
                                                    colour()};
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
}

TEST(TerminalOutput, MovesAreUsedWhereTheyAreCheaper) {
    struct Case {
        const char* name;
        int kind; // 0 typed at column 10 of row 5, 1 deleted there, 2 window scrolled up a row,
                  // 3 that on the Linux console
        const char* sent;
    } cases[] = {
        {"insert", 0, "\x1b[@"},
        {"delete", 1, "\x1b[P"},
        {"scroll", 2, "\x1b[S"},
        {"scroll on the Linux console", 3, "\x1b[M"},
    };
    for (const Case& c : cases) {
        const OutputOptions options{ColourMode::SIXTEEN, true, c.kind == 3};
        TerminalOutput output(options);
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
        EXPECT_LT(bytes.size(), c.kind >= 2 ? 120u : 40u) << c.name;
        ModelTerminal terminal;
        // A fresh model replaying both frames ends on the same screen.
        TerminalOutput replay(options);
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
    screen.cells[24][0].character = 'L';
    screen.cursor_row = 24;
    screen.cursor_col = 79;
    std::string bytes;
    output.render(screen, bytes);
    // Row 0, column 0 of the screen is the terminal's row 4, column 11 (1-based).
    EXPECT_NE(bytes.find("\x1b[4;11HK"), std::string::npos) << bytes;
    // The screen's last row on the terminal's row 28; the cursor at its column 90.
    ModelTerminalOf<31, 100> terminal;
    terminal.feed(bytes);
    EXPECT_EQ(terminal.glyph[27][10], U'L');
    EXPECT_EQ(terminal.row, 27);
    EXPECT_EQ(terminal.col, 89);
}

// A screen centred on a larger terminal or cut at a smaller one's edges, its window scrolled
// a line at a time and typed in: the terminal shows the screen where it stands, the rest
// blank. Rows move by a scroll region of the screen's rows only, and only where what a
// scroll moves beside the screen is known to look the same (the terminal as wide as the
// screen, or the margin's colour known); otherwise the rows are drawn again.
template <int ROWS, int COLUMNS> void scroll_where_the_screen_stands(bool centred, int margin) {
    SCOPED_TRACE(testing::Message()
                 << ROWS << "x" << COLUMNS << (centred ? " centred" : "") << " margin " << margin);
    TerminalOutput output({});
    output.set_terminal_size(ROWS, COLUMNS);
    output.set_minimum_size(12, 40);
    output.set_centred(centred);
    if (margin >= 0)
        output.set_margin_attribute(static_cast<uint8_t>(margin));
    ModelTerminalOf<ROWS, COLUMNS> terminal;
    Screen screen = blank_screen();
    int next_line = 0;
    auto fill_row = [&](int row) {
        for (int col = 0; col < 70; ++col)
            screen.cells[row][col].character = static_cast<uint8_t>('a' + (next_line + col) % 26);
        ++next_line;
    };
    for (int row = 2; row <= 22; ++row)
        fill_row(row);
    const int top = centred && ROWS > 25 ? (ROWS - 25) / 2 : 0;
    const int left = centred && COLUMNS > 80 ? (COLUMNS - 80) / 2 : 0;
    const bool moves = COLUMNS <= 80 || margin >= 0;
    std::string bytes;
    for (int frame = 0; frame < 6; ++frame) {
        if (frame > 0 && frame % 3 != 0) { // the window (rows 2..22) scrolls up by a line
            for (int row = 2; row < 22; ++row)
                std::copy(screen.cells[row + 1].begin(), screen.cells[row + 1].end(),
                          screen.cells[row].begin());
            fill_row(22);
        } else if (frame > 0) { // a character typed on row 10
            for (int col = 79; col > 5; --col)
                screen.cells[10][col] = screen.cells[10][col - 1];
            screen.cells[10][5].character = 'X';
        }
        screen.cursor_row = 10;
        screen.cursor_col = 6;
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                const int row = r - top, col = c - left;
                const bool on_screen = row >= 0 && row < 25 && col >= 0 && col < 80;
                ASSERT_EQ(terminal.glyph[r][c],
                          on_screen ? char32_t(screen.cells[row][col].character) : U' ')
                    << frame << ": " << r << "," << c;
            }
        EXPECT_EQ(terminal.row, top + 10);
        EXPECT_EQ(terminal.col, left + 6);
        if (frame == 1) {
            const std::string region = "\x1b[" + std::to_string(top + 3) + ";" +
                                       std::to_string(top + std::min(23, ROWS)) + "r";
            EXPECT_EQ(bytes.find(region) != std::string::npos, moves) << region.substr(1);
            EXPECT_EQ(bytes.find("\x1b[S") != std::string::npos, moves);
        }
    }
}

TEST(TerminalOutput, ScrollsMoveOnlyTheScreensRowsWhereverItStands) {
    scroll_where_the_screen_stands<25, 80>(false, -1);
    scroll_where_the_screen_stands<31, 100>(true, 0x07);
    scroll_where_the_screen_stands<31, 100>(true, -1); // the margin unknown: drawn again
    scroll_where_the_screen_stands<31, 100>(false, -1);
    scroll_where_the_screen_stands<20, 60>(false, -1); // cut at the terminal's edges
    scroll_where_the_screen_stands<20, 60>(true, -1);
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

namespace {
// A character of UTF-8 text into a screen's cells as the editor lays it out: a wide one takes
// its cell and a WIDE_TAIL after it.
int put_text_character(Screen& screen, int row, int col, char32_t c, uint8_t attribute,
                       char32_t mark = 0) {
    const char32_t value = mark != 0 ? cluster_cell(c, &mark, 1) : unicode_cell(c);
    screen.cells[row][col] = {value, attribute};
    if (char_cells(c) != 2)
        return 1;
    screen.cells[row][col + 1] = {WIDE_TAIL, attribute};
    return 2;
}

Screen wide_row_screen() {
    Screen screen = blank_screen();
    int col = 10;
    for (char32_t c : U"中文ab日本")
        if (c != 0)
            col += put_text_character(screen, 5, col, c, 0x07);
    return screen;
}
} // namespace

// Lines of text mixing narrow and wide characters and characters with marks, typed into,
// deleted from, scrolled, and now and then cut through by a cell written over half of a
// wide character; the model terminal blanks what a glyph covers half of, as terminals do.
TEST(TerminalOutput, WideCharactersAndMarksReplayedOnAModelTerminalShowTheScreen) {
    for (ColourMode mode : {ColourMode::SIXTEEN, ColourMode::MONOCHROME}) {
        SCOPED_TRACE(int(mode));
        TerminalOutput output({mode, true, false});
        ModelTerminal terminal;
        Screen screen = blank_screen();
        std::mt19937 random(5);
        const char32_t characters[] = {'a',    'q',    0xE9,   0x3A9,  0x2713,
                                       0x4E2D, 0x65E5, 0xFF21, 0x1F600};
        auto character = [&] { return characters[random() % std::size(characters)]; };
        auto mark = [&] { return random() % 5 == 0 ? char32_t{0x301} : char32_t{0}; };
        auto random_line = [&](int row) {
            const int length = int(random() % 80);
            const auto colour = static_cast<uint8_t>(random() % 3 == 0 ? 0x1E : 0x07);
            std::fill_n(screen.cells[row].data(), 80, Cell{' ', colour});
            for (int c = 0; c + 1 < length;)
                c += put_text_character(screen, row, c, character(), colour, mark());
        };
        for (int row = 0; row < 25; ++row)
            random_line(row);
        for (int frame = 0; frame < 400; ++frame) {
            const int kind = int(random() % 6);
            const int row = 1 + int(random() % 23);
            const int col = int(random() % 70);
            Cell* cells = screen.cells[row].data();
            if (kind == 0 || kind == 1) { // typed: the rest of the line moves right
                const char32_t c = character();
                const int width = char_cells(c);
                std::copy_backward(cells + col, cells + 80 - width, cells + 80);
                put_text_character(screen, row, col, c, cells[col].attribute, mark());
            } else if (kind == 2) { // deleted: the rest moves left, blanks come in
                const int width = 1 + int(random() % 2);
                std::copy(cells + col + width, cells + 80, cells + col);
                std::fill_n(cells + 80 - width, width, Cell{' ', cells[79 - width].attribute});
            } else if (kind == 3) { // the window (rows 2..22) scrolls up a row
                for (int r = 2; r < 22; ++r)
                    std::copy_n(screen.cells[r + 1].data(), 80, screen.cells[r].data());
                random_line(22);
            } else if (kind == 4) {
                random_line(row);
            } else { // a cell written over whatever was there
                cells[col] = {random() % 2 ? char32_t{'x'} : WIDE_TAIL, 0x07};
            }
            screen.cursor_row = row;
            screen.cursor_col = col;
            std::string bytes;
            output.render(screen, bytes);
            terminal.feed(bytes);
            if (mode == ColourMode::MONOCHROME) {
                for (int r = 0; r < 25; ++r)
                    for (int c = 0; c < 80; ++c)
                        ASSERT_EQ(terminal.glyph[r][c] + terminal.marks[r][c],
                                  expected_cell(screen, r, c))
                            << r << "," << c;
            } else {
                expect_shows_cells(terminal, screen);
            }
            if (::testing::Test::HasFailure())
                return;
            ASSERT_EQ(terminal.row, screen.cursor_row);
            ASSERT_EQ(terminal.col, screen.cursor_col);
        }
    }
}

// Row 5 shows 中文ab日本 from column 10. A wide character is sent once, for its first cell;
// what covers half of it draws its other half again.
TEST(TerminalOutput, AWideCharacterIsRedrawnWholeWhereHalfOfItChanges) {
    struct Case {
        const char* name;
        int col;    // the cells written from there
        char32_t c; // a character put there as the editor lays it out; 0 for a bare cell
        Cell bare;  // with c 0
        const char* sent;
    } cases[] = {
        {"changed first half", 10, 0x65E5, {}, "\x1b[6C\n\n\xE6\x97\xA5\x1b[4;5H"},
        {"narrow over the first half", 10, 'x', {}, "\x1b[6C\n\nx \x1b[4;5H"},
        {"second half alone", 11, 0, {'y', 0x07}, "\x1b[6C\n\n y\x1b[4;5H"},
        {"wide over two halves", 11, 0x1F600, {}, "\x1b[6C\n\n \xF0\x9F\x98\x80 \x1b[4;5H"},
        {"wide over two narrow", 14, 0x65E5, {}, "\x1b[6;15H\xE6\x97\xA5\x1b[4;5H"},
        {"second half without a first", 15, 0, {WIDE_TAIL, 0x07}, "\x1b[6;16H \x1b[4;5H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOutput output({});
        ModelTerminal terminal;
        Screen screen = wide_row_screen();
        std::string bytes;
        output.render(screen, bytes);
        terminal.feed(bytes);
        if (c.c != 0)
            put_text_character(screen, 5, c.col, c.c, 0x07);
        else
            screen.cells[5][c.col] = c.bare;
        bytes.clear();
        output.render(screen, bytes);
        terminal.feed(bytes);
        EXPECT_EQ(bytes, c.sent);
        expect_shows_cells(terminal, screen);
    }
}

namespace {
// Row 2 ends in a wide character, row 3 holds one in its last cell alone; drawn on a terminal
// as wide as the screen and on one a column narrower.
template <int COLUMNS> void expect_no_wide_character_in_the_last_column() {
    SCOPED_TRACE(COLUMNS);
    TerminalOutput output({});
    output.set_minimum_size(Screen::MIN_ROWS, Screen::MIN_COLUMNS);
    output.set_terminal_size(25, COLUMNS);
    ModelTerminalOf<25, COLUMNS> terminal;
    Screen screen = blank_screen();
    put_text_character(screen, 2, 78, 0x4E2D, 0x07);
    screen.cells[3][79] = {unicode_cell(0x4E2D), 0x07};
    std::string bytes;
    output.render(screen, bytes);
    terminal.feed(bytes);
    const char32_t last_pair = COLUMNS == 80 ? char32_t{0x4E2D} : U' ';
    EXPECT_EQ(terminal.glyph[2][78], last_pair);
    EXPECT_EQ(terminal.glyph[3][COLUMNS - 1], U' ');
    // The cursor stood in the last column after the wide character: the next cell drawn
    // and the cursor are reached from where the terminal really left it.
    put_text_character(screen, 2, 78, 0x65E5, 0x07);
    screen.cells[2][10].character = 'x';
    screen.cursor_row = 2;
    screen.cursor_col = 11;
    bytes.clear();
    output.render(screen, bytes);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.glyph[2][78], COLUMNS == 80 ? char32_t{0x65E5} : U' ');
    EXPECT_EQ(terminal.glyph[2][10], U'x');
    EXPECT_EQ(terminal.row, 2);
    EXPECT_EQ(terminal.col, 11);
}
} // namespace

TEST(TerminalOutput, AWideCharacterNeverStandsInTheTerminalsLastColumn) {
    expect_no_wide_character_in_the_last_column<80>();
    expect_no_wide_character_in_the_last_column<79>();
}

// The model terminal fails on a control, a joiner, a selector or a direction mark sent.
TEST(TerminalOutput, ControlsInUnicodeCellsShowAsStandIns) {
    const char32_t acute = 0x301;
    const char32_t joined[] = {0x200D, 0x301, 0xFE0F};
    const struct {
        char32_t cell;
        std::u32string shown;
    } cases[] = {
        {UNICODE_CELL | 0x1B, U"\u2190"},
        {unicode_cell(0x85), U"\uFFFD"},
        {unicode_cell(0xDC81), U"\uFFFD"},
        {unicode_cell(0xFFFF), U"\uFFFD"},
        {unicode_cell(0x200B), U"\uFFFD"},
        {unicode_cell(0x202E), U"\uFFFD"},
        {cluster_cell('e', joined, 3), U"e\u0301"},
        {cluster_cell(0x4E2D, &acute, 1), U"\u4E2D\u0301"},
        {WIDE_TAIL, std::u32string(1, WIDE_TAIL)},
        {unicode_cell(0x301), U" \u0301"},
    };
    TerminalOutput output({});
    ModelTerminal terminal;
    Screen screen = blank_screen();
    int col = 0;
    for (const auto& c : cases)
        screen.cells[7][col++].character = c.cell;
    std::string bytes;
    output.render(screen, bytes);
    terminal.feed(bytes);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(terminal.glyph[7][i] + terminal.marks[7][i], cases[i].shown) << i;
}

TEST(TerminalOutput, ATerminalWithoutUtf8GetsAnAsciiCharacterInEachColumn) {
    TerminalOutput output({ColourMode::SIXTEEN, false, false});
    ModelTerminal terminal;
    terminal.ascii_only = true;
    Screen screen = blank_screen();
    const char32_t acute = 0x301;
    screen.cells[5][10].character = 0xC9; // a frame's corner
    put_text_character(screen, 5, 11, 0xE9, 0x07);
    put_text_character(screen, 5, 12, 0x4E2D, 0x07);
    screen.cells[5][14].character = cluster_cell('e', &acute, 1);
    screen.cells[5][15].character = UNICODE_CELL | 0x1B;
    screen.cells[5][16].character = 'z';
    std::string bytes;
    output.render(screen, bytes);
    terminal.feed(bytes);
    std::u32string row(terminal.glyph[5] + 10, terminal.glyph[5] + 17);
    EXPECT_EQ(row, U"+???e<z");
}
