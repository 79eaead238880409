// Menu choice 3: the help screen installer.
#include "config/help_installer.hpp"

#include "config/executable_image.hpp"
#include "config/installer_menu.hpp"

#include <cstring>

namespace {
constexpr int PIECE = 99; // characters of one read; the rest of a longer line is the next
constexpr int HELP_TEXT_WIDTH = HELP_LINE_SIZE - 1;
constexpr int CONTROL_Z = 0x1A;

constexpr TextItem TEXTS[] = {
    {1, 0, "This utility reads the new help screen from a file.  The file must"},
    {2, 0, "exist before running this utility.  The file should contain an image"},
    {3, 0, "of the new help screen, which is 80 columns wide and 25 lines long."},
    {4, 0, "A sample help file, sample.hlp, was included with this editor."},
    {5, 0, "You may modify the sample help file to display your new key definitions"},
    {6, 0, "or you may create your own help file.  The file name will be prompted."},
    {10, 20, "1. Install a new help screen."},
    {12, 20, "2. Exit"},
    {0, 0, nullptr},
};

// The byte after c when it is `match`, else puts it back: true when it matched.
bool followed_by(std::FILE* file, int match) {
    int next = getc(file);
    if (next == match)
        return true;
    if (next != EOF)
        ungetc(next, file);
    return false;
}

// One text character: CR LF reads as LF; a Ctrl-Z that ends the file is its end marker.
// Inside the file Ctrl-Z is the code page's right arrow, which help screens show.
int text_char(std::FILE* file, bool& ended) {
    if (ended)
        return EOF;
    int c = getc(file);
    if (c == '\r' && followed_by(file, '\n'))
        c = '\n';
    if (c == CONTROL_Z && followed_by(file, EOF))
        c = EOF;
    if (c == EOF)
        ended = true;
    return c;
}
} // namespace

int read_help_lines(std::FILE* file, char (&lines)[HELP_LINES][HELP_LINE_SIZE]) {
    bool ended = false;
    int count = 0;
    while (count < HELP_LINES) {
        char* line = lines[count];
        std::memset(line, 0, HELP_LINE_SIZE);
        int length = 0;
        int c = EOF;
        while (length < PIECE && (c = text_char(file, ended)) != EOF) {
            if (c == '\n') {
                ++length; // the break belongs to the piece
                break;
            }
            if (length < HELP_TEXT_WIDTH)
                line[length] = static_cast<char>(c);
            ++length;
        }
        if (length == 0)
            break;
        ++count;
    }
    return count;
}

void install_help_screen() {
    std::FILE* file = ask_install_file(TEXTS, "Enter file name that contains new help screen :",
                                       "Cannot open help file.  Press any key to contine.");
    if (file == nullptr)
        return;
    static char lines[HELP_LINES][HELP_LINE_SIZE];
    int count = read_help_lines(file, lines);
    std::fclose(file);
    for (int line = 0; line < count; ++line)
        write_block(HELP_OFFSET + static_cast<std::size_t>(line) * HELP_LINE_SIZE, lines[line],
                    HELP_LINE_SIZE);
    install_done("New help screen successfully installed.  Press any key to continue.");
}
