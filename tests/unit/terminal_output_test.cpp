// Terminal output: frames replayed on a small model terminal, colours, cursor, notices.
#include "platform/terminal_output.hpp"

#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A model terminal that understands exactly the sequences the encoder may send, and
// fails the test on anything else (a raw control byte, an unknown sequence).
struct ModelTerminal {
    // Holds decoded code points, not bytes, so a glyph of several UTF-8 bytes fills one cell.
    char32_t glyph[25][80];
    std::string sgr[25][80]; // the SGR parameters in effect when the glyph was drawn
    std::string pen = "0";
    int row = 0, col = 0;
    bool cursor_visible = true;
    int cursor_style = 0;
    int synchronized_depth = 0;

    ModelTerminal() { clear(); }
    // Blanks the glyphs but leaves cursor and pen alone, as a terminal does on an erase.
    void clear() {
        for (auto& r : glyph)
            for (auto& g : r)
                g = U' ';
    }

    // State carries over from call to call, so a frame that sends only its changes can be replayed
    // on top of the earlier ones. It returns void because the ASSERT macros need that.
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = bytes[i];
            if (b == 0x1B) {
                // sequence() returns the index after the escape sequence, or the end of the bytes
                // if it is not one the model can parse, which also ends this loop.
                i = sequence(bytes, i);
                continue;
            }
            ASSERT_GE(b, 0x20) << "raw control byte " << int(b);
            char32_t cp = b;
            size_t length = 1;
            // The first byte of a UTF-8 character gives its length, and the mask keeps its payload
            // bits. The loop below adds six bits per following byte: E2 95 94 goes from 2 to 0x95
            // to 0x2554, the double-line corner.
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
            // Catches a cursor move off the 25 x 80 screen before it becomes a write outside the
            // arrays.
            ASSERT_LT(row, 25);
            ASSERT_LT(col, 80);
            glyph[row][col] = cp;
            sgr[row][col] = pen;
            // The model does not wrap. After column 79 the cursor stays put, and a further glyph
            // would overwrite that cell, so the encoder has to move to the next row itself.
            if (col < 79)
                ++col;
        }
    }

    size_t sequence(const std::string& bytes, size_t i) {
        if (bytes.compare(i, 2, "\x1b[") != 0) {
            // ADD_FAILURE, because a function that returns a value cannot use ASSERT.
            ADD_FAILURE() << "unexpected escape";
            return bytes.size();
        }
        size_t j = i + 2;
        // Bytes 0x40 to 0x7E end a control sequence. Everything before that, digits, semicolons,
        // "?" and spaces, lands in params.
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E))
            ++j;
        std::string params = bytes.substr(i + 2, j - i - 2);
        char final = bytes[j];
        if (final == 'H') {
            row = col = 0;
            // Without parameters H goes home. Otherwise the numbers count from 1: "11;21" is row
            // 10, column 20.
            if (!params.empty()) {
                row = std::stoi(params) - 1;
                col = std::stoi(params.substr(params.find(';') + 1)) - 1;
            }
        } else if (final == 'J' && params == "2") {
            clear();
        } else if (final == 'm') {
            // Parameters starting with 0 reset everything, so they replace the pen. Others only
            // add to it: "0;37;40" followed by "93" becomes "0;37;40;93".
            pen = params.rfind("0", 0) == 0 ? params : pen + ";" + params;
        } else if (params == "?25" && (final == 'h' || final == 'l')) {
            cursor_visible = final == 'h';
        } else if (params == "?2026" && (final == 'h' || final == 'l')) {
            synchronized_depth += final == 'h' ? 1 : -1;
        } else if (final == 'q' && params.size() == 2 && params[1] == ' ') {
            // The cursor style sequence has a space before its q, so params is a digit and a
            // space, such as "1 ".
            cursor_style = params[0] - '0';
        } else {
            ADD_FAILURE() << "unexpected sequence " << params << final;
        }
        return j + 1;
    }
};

// The cursor is put at a fixed row 3, column 4, so the closing cursor move is known wherever a
// test spells out the bytes.
Screen blank_screen() {
    Screen screen;
    screen.cursor_row = 3;
    screen.cursor_col = 4;
    return screen;
}

// Checks which character is in which cell, not the colours. The expected glyph comes from
// cp437_to_unicode(), so a wrong entry in that table would not show here.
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
    // One terminal and one output live through all 50 frames, so a change the encoder forgets to
    // send stays visible as a wrong cell.
    ModelTerminal terminal;
    Screen screen = blank_screen();
    std::mt19937 random(7);
    for (int frame = 0; frame < 50; ++frame) {
        // The first frame makes 2000 random writes, as many as there are cells, though some cells
        // are hit twice and others not at all. Later frames change at most 39, which exercises the
        // path that sends differences.
        int changes = frame == 0 ? 2000 : int(random() % 40);
        for (int k = 0; k < changes; ++k) {
            Cell& cell = screen.cells[random() % 25][random() % 80];
            // The cast keeps the low eight bits, so control codes such as 0x1B turn up as
            // characters too.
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
    // Switched on so that the test also catches an empty frame that still sends the pair of update
    // brackets.
    output.set_synchronized_update(true);
    Screen screen = blank_screen();
    std::string bytes;
    output.render(screen, bytes);
    // The first frame has to paint, or the empty second one would prove nothing.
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
    // The expected bytes contain no colour sequence, because 0x07 is what the blank cells were
    // drawn with.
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
        // The closing sequence is 8 bytes long, so finding it at size() - 8 means it ends the
        // frame. With brackets off find() gives npos, which is no such position.
        EXPECT_EQ(bytes.find("\x1b[?2026l") == bytes.size() - 8, on);
    }
}

TEST(TerminalOutput, AttributesBecomeSgrOnlyWhenTheyChange) {
    struct Case {
        ColourMode mode;
        // The low four bits are the foreground, the next three the background, and the top bit is
        // blink. 0x1E is foreground 14, yellow, on background 1, blue. CGA numbers blue 1 where
        // SGR counts it as 4, hence 93 and 44.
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
        // All cells share one attribute, so a single colour sequence has to do for the whole
        // frame.
        for (auto& row : screen.cells)
            for (auto& cell : row)
                cell = {'a', c.attribute};
        std::string bytes;
        output.render(screen, bytes);
        size_t first = bytes.find(c.sgr + std::string("a"));
        EXPECT_NE(first, std::string::npos) << int(c.attribute);
        // The only letter drawn is a, and the cursor sequences end in other letters, so a further
        // m could only come from another colour sequence.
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
    // Each step names just the part that differs: 0x1E to 0x4E is the background, and 0x4E to 0xCE
    // only sets the blink bit. The tail goes back to the blank cells' 0x07, turning blink off with
    // 25 and setting both colours.
    EXPECT_NE(bytes.find("a\x1b[93mb\x1b[41mc\x1b[5md\x1b[25;37;40m"), std::string::npos);
}

TEST(TerminalOutput, MonochromeBlankAttributesDrawSpaces) {
    TerminalOutput output({ColourMode::MONOCHROME, true, false});
    Screen screen = blank_screen();
    // In 0x00 and 0x77 foreground and background are the same colour, so the letter would be
    // invisible on a CGA screen. Without colours that only works if a space is sent instead.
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
        // Cell [5][5] is 6;6 on the terminal, which counts from 1. The glyph must follow the move
        // directly, with nothing in between.
        EXPECT_NE(bytes.find("\x1b[6;6H" + c.drawn), std::string::npos) << int(c.character);
    }
}

TEST(TerminalOutput, CursorShapesAndHiding) {
    struct Case {
        // The high byte is the first scan line of the cursor and the low byte the last, as in the
        // BIOS cursor call. 0x0607 and 0x0B0C both count as the small cursor, so changing between
        // them sends nothing; 0x2000 hides it.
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
        // An empty expectation covers the whole frame, not just the cursor style.
        if (*c.expected == 0)
            EXPECT_EQ(bytes, "") << std::hex << c.shape;
        else
            EXPECT_NE(bytes.find(c.expected), std::string::npos) << std::hex << c.shape;
    }
}

TEST(TerminalOutput, SmallTerminalShowsNoticeThenRepaintsWhenLargeEnough) {
    TerminalOutput output({});
    Screen screen = blank_screen();
    // A visible letter tells a full repaint from a partial one: the fresh model terminal below is
    // blank, so the K shows only if it is sent again.
    screen.cells[0][0].character = 'K';
    std::string bytes;
    output.render(screen, bytes);
    // Rows come first. The terminal is one row short while its width is just enough.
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
    // Leaving the alternate screen has to come last; the sequence is 8 bytes long.
    EXPECT_EQ(restore.substr(restore.size() - 8), "\x1b[?1049l");
    // The argument decides whether the keyboard mode is popped with "<u".
    EXPECT_EQ(output.restore_sequence(false).find("\x1b[<u"), std::string::npos);
}

TEST(TerminalOutput, CursorStyleAndAltModeGoBackOnlyAsTheTerminalReportedThem) {
    struct Case {
        int style; // the DECRQSS answer, -1 none
        // In a DECRPM answer 1 means set and 2 means reset.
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
    // A case names one sequence that must be sent and one that must not, so the answers {2, 1}
    // appear twice, once for the cursor style and once for mode 1036.
    for (const Case& c : cases) {
        TerminalOutput output({});
        output.set_saved_cursor_style(c.style);
        output.set_saved_meta_sends_escape(c.meta);
        std::string restore = output.restore_sequence(false);
        // Adding 1 skips the ESC, so the message prints as readable text.
        EXPECT_NE(restore.find(c.sent), std::string::npos) << c.sent + 1;
        EXPECT_EQ(restore.find(c.not_sent), std::string::npos) << c.not_sent + 1;
    }
}

TEST(TerminalOutput, CellsBeyondTheScreenAreClearedInTheMarginBackground) {
    // The SGR in effect when the terminal's screen is cleared, in 16-colour mode.
    auto clearing_sgr = [](const std::string& bytes) {
        // Many terminals fill erased cells with the current background, so the colour sequence
        // just before the clear decides how the margin looks. The search goes backwards from one
        // byte before the clear, so it does not find the clear itself.
        size_t clear = bytes.find("\x1b[H\x1b[2J");
        size_t sgr = bytes.rfind("\x1b[", clear == std::string::npos ? 0 : clear - 1);
        // "(none)" equals no expected value, so a frame that does not clear at all fails the
        // comparison.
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
    // The screen itself is unchanged, which would otherwise send nothing; the new margin colour
    // alone has to bring about the clear.
    output.render(blank_screen(), bytes);
    EXPECT_EQ(clearing_sgr(bytes), "\x1b[0;37;44m");
}
