// Bytes sent to the terminal for one typed character on a full screen.
#include "platform/terminal_output.hpp"

#include <cstdio>
#include <string>

namespace {

// Types `keystrokes` characters along row 10 of a screen full of text and returns the
// average number of bytes per keystroke.
double bytes_per_keystroke(ColourMode mode, bool synchronized, int keystrokes) {
    TerminalOutput output({mode, true, false});
    output.set_synchronized_update(synchronized);
    Screen screen;
    for (int row = 0; row < Screen::ROWS; ++row)
        for (int col = 0; col < Screen::COLUMNS; ++col)
            screen.cells[row][col] = {static_cast<uint8_t>('!' + (row * 7 + col) % 90),
                                      static_cast<uint8_t>(row == 24 ? 0x40 : 0x07)};
    screen.cursor_row = 10;
    screen.cursor_col = 0;
    std::string bytes;
    output.render(screen, bytes);
    size_t total = 0;
    for (int k = 0; k < keystrokes; ++k) {
        int col = k % (Screen::COLUMNS - 1);
        screen.cells[10][col].character = static_cast<uint8_t>('a' + k % 26);
        screen.cursor_col = col + 1;
        bytes.clear();
        output.render(screen, bytes);
        total += bytes.size();
    }
    return static_cast<double>(total) / keystrokes;
}

} // namespace

int main() {
    constexpr int KEYSTROKES = 1000;
    struct Variant {
        const char* name;
        ColourMode mode;
        bool synchronized;
    } variants[] = {
        {"16 colours", ColourMode::SIXTEEN, false},
        {"16 colours, synchronized update", ColourMode::SIXTEEN, true},
        {"truecolor", ColourMode::TRUECOLOR, false},
        {"monochrome", ColourMode::MONOCHROME, false},
    };
    for (const auto& v : variants)
        std::printf("%-34s %6.1f bytes per keystroke\n", v.name,
                    bytes_per_keystroke(v.mode, v.synchronized, KEYSTROKES));
    return 0;
}
