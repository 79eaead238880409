// Bytes sent to the terminal per command on a full screen of 60-character lines: a typed
// character, a LineDown that moves the cursor, and a LineDown that scrolls the window. The
// editor paints into video memory as in its loop; the terminal output encodes each frame.
#include "common/function_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/windows.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/screen.hpp"
#include "platform/terminal_output.hpp"
#include "tests/support/text_fixture.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sixty_character_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line;
        for (int c = 0; line.size() < 60; ++c)
            line += static_cast<char>(c % 11 == 10 ? ' ' : 'a' + (i * 7 + c) % 26);
        lines.push_back(line);
    }
    return lines;
}

void dump(const std::string& bytes) {
    for (unsigned char c : bytes)
        if (c == 0x1b)
            std::fputs("\\e", stderr);
        else
            std::fputc(c, stderr);
    std::fputc('\n', stderr);
}

struct Session {
    WindowInfo* window;
    TerminalOutput output;
    std::string bytes;

    Session(ColourMode mode, bool synchronized) : output({mode, true, false}) {
        reset_editor_state();
        FileInfo* file = make_file(sixty_character_lines(5000));
        editor_status.current_file = file;
        window = new_window(0, display_info.last_row, 0, last_column(), file);
        editor_status.current_window = window;
        RedrawScreen(window);
        update_screen(window);
        output.set_synchronized_update(synchronized);
        output.render(video_memory(), bytes);
    }

    // Runs one command as the loop does and returns the bytes its frame costs.
    size_t run(int16_t command, int16_t key = 0) {
        editor_status.key = key;
        editor_status.command = command;
        run_command(command, window);
        update_screen(window);
        bytes.clear();
        output.render(video_memory(), bytes);
        if (std::getenv("KWE_DUMP_FRAMES"))
            dump(bytes);
        return bytes.size();
    }
};

struct Figures {
    double typed, moved, scrolled;
};

Figures measure(ColourMode mode, bool synchronized) {
    constexpr int ROUNDS = 200;
    Session s(mode, synchronized);
    Figures f{};
    // Typing in the middle of a line: the rest of the line moves right.
    for (int i = 0; i < 10; ++i)
        s.run(LINE_DOWN);
    size_t total = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        if (i % 15 == 0) { // a fresh line every 15 characters, typed from its column 20
            s.run(LINE_DOWN);
            s.run(BEG_OF_LINE);
            for (int c = 0; c < 20; ++c)
                s.run(CHAR_RIGHT);
        }
        total += s.run(TYPE_CHARACTER, static_cast<int16_t>('a' + i % 26));
    }
    f.typed = static_cast<double>(total) / ROUNDS;
    s.run(BEG_OF_LINE);

    // LineDown without scrolling: up and down between rows 3 and 18.
    total = 0;
    int moves = 0;
    for (int round = 0; round < ROUNDS / 15; ++round) {
        for (int i = 0; i < 15; ++i, ++moves)
            total += s.run(LINE_DOWN);
        for (int i = 0; i < 15; ++i)
            s.run(LINE_UP);
    }
    f.moved = static_cast<double>(total) / moves;

    // LineDown on the bottom row scrolls the window one line.
    s.run(BOT_OF_SCREEN);
    total = 0;
    for (int i = 0; i < ROUNDS; ++i)
        total += s.run(LINE_DOWN);
    f.scrolled = static_cast<double>(total) / ROUNDS;
    return f;
}

} // namespace

int main() {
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
    std::printf("%-34s %10s %10s %10s\n", "bytes per command", "typed", "LineDown", "scrolled");
    for (const auto& v : variants) {
        Figures f = measure(v.mode, v.synchronized);
        std::printf("%-34s %10.1f %10.1f %10.1f\n", v.name, f.typed, f.moved, f.scrolled);
    }
    std::printf("%-34s %10d %10d %10d\n", "goal", 60, 160, 200);
    return 0;
}
