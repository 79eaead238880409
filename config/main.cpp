// Program entry of kwecfg: its options, the executable's name asked in line mode, the menu.
#include "config/configuration_export.hpp"
#include "config/executable_image.hpp"
#include "config/main_menu.hpp"
#include "config/screen_keys.hpp"
#include "config/video_state.hpp"
#include "platform/console.hpp"
#include "platform/headless_console.hpp"
#include "platform/key_script.hpp"
#include "platform/plain_key.hpp"
#include "platform/screen.hpp"
#include "platform/teletype.hpp"
#include "platform/terminal_console.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Parses the options and then takes one of two ways: an export that returns at once, or the
// interactive run, with its keys coming from a script or a terminal. In the interactive run the
// executable's name is asked in line mode, so a terminal is only measured at first and opened once
// exe_file() has accepted the name. A key script is installed before the question, because it
// answers that too. The menu then works on exe_file(), and its damaged_copy() decides the final
// status after the console is given up.
constexpr char USAGE[] =
    "usage: kwecfg [options]\n"
    "       kwecfg --export=FILE [EXECUTABLE]\n"
    "\n"
    "Changes the default key bindings, colours, modes, macros and help screen stored in a\n"
    "kwe executable. Asks for the executable's name first.\n"
    "\n"
    "options:\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "  --keys=FILE      run without a terminal, reading the keys from FILE\n"
    "  --screen=OUT     with --keys: write the final screen to OUT\n"
    "  --export=FILE    write the settings of EXECUTABLE (default: the kwe beside kwecfg,\n"
    "                   else the first on PATH) to FILE as a configuration file, which kwe\n"
    "                   reads at start-up as ~/.config/kwe/kwe.cfg; the executable is only\n"
    "                   read\n";

constexpr std::size_t NAME_ROOM = 4095; // longest executable name taken

// An empty string stands for an option that was not given, so "--keys=" with nothing after it
// still runs on the terminal.
struct Options {
    std::string keys_path;
    std::string screen_path;
    std::string export_path;
    std::string executable; // with --export
};

int usage_error() {
    std::fputs("usage: kwecfg [--help] [--version] [--keys=FILE [--screen=OUT]]\n"
               "       kwecfg --export=FILE [EXECUTABLE]\n",
               stderr);
    return 2;
}

// Returns -1 to go on, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
    // Arguments act in order: --help ends the run before a wrong argument behind it is seen, and a
    // repeated option replaces the earlier value.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("kwecfg %s\n", KWE_VERSION);
            return 0;
        }
        if (std::strncmp(arg, "--keys=", 7) == 0) {
            options.keys_path = arg + 7;
        } else if (std::strncmp(arg, "--screen=", 9) == 0) {
            options.screen_path = arg + 9;
        } else if (std::strncmp(arg, "--export=", 9) == 0 && arg[9] != '\0') {
            // An empty "--export=" fails the test for a character after the sign, starts with '-',
            // and so ends in the usage error.
            options.export_path = arg + 9;
        } else if (arg[0] != '-' && options.executable.empty()) {
            // A second bare argument finds this already filled and falls through to the usage
            // error.
            options.executable = arg;
        } else {
            return usage_error();
        }
    }
    // Tested after the loop because the name may stand before --export on the command line.
    if (!options.executable.empty() && options.export_path.empty())
        return usage_error();
    return -1;
}

bool open_key_script(const Options& options) {
    std::vector<BiosReading> keys;
    std::string error;
    if (!read_key_script(options.keys_path.c_str(), keys, error)) {
        std::fprintf(stderr, "kwecfg: %s\n", error.c_str());
        return false;
    }
    set_console(open_headless_console(std::move(keys), options.screen_path));
    return true;
}

// kwecfg's screens are laid out for 80 x 25: kept so, in the middle of a larger terminal; on
// one of 24 rows a message on the last row is shown on the row above; below that a notice
// asks for a larger terminal, and keys wait for it.
TerminalOptions terminal_options() {
    TerminalOptions options;
    options.rows = Screen::CLASSIC_ROWS;
    options.columns = Screen::CLASSIC_COLUMNS;
    options.centred = true;
    options.fold_last_row = true;
    options.minimum_rows = Screen::CLASSIC_ROWS - 1;
    options.minimum_columns = Screen::CLASSIC_COLUMNS;
    options.start_small = true;
    return options;
}

// stat() follows symbolic links, so a link to a regular file counts, while a directory called kwe
// does not.
bool is_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The kwe beside this kwecfg, else the first kwe on PATH; empty when there is none.
std::string default_name() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        // readlink() writes no terminating zero, so the length has to come from n.
        std::string beside(self, static_cast<std::size_t>(n));
        // Keeps the directory with its slash: "/usr/bin/kwecfg" has its last slash at 8, so 9
        // characters stay and the result is "/usr/bin/kwe".
        beside = beside.substr(0, beside.rfind('/') + 1) + "kwe";
        if (is_file(beside))
            return beside;
    }
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path != nullptr ? path : ""; !rest.empty();) {
        std::size_t colon = rest.find(':');
        // Without a colon, substr() takes all that is left and rest becomes empty, which ends the
        // loop. "/a::/b" gives "/a", an empty entry searched as ".", then "/b".
        std::string_view directory = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        std::string candidate = std::string(directory.empty() ? "." : directory) + "/kwe";
        if (is_file(candidate) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The name as one line: from the terminal as it edits it, or from the key script up to
// enter. False when the line is longer than NAME_ROOM (or standard input ended).
bool read_name(bool scripted, std::string& name) {
    name.clear();
    if (scripted) {
        constexpr int ENTER = 13;
        // Keys that are not characters are dropped and nothing is edited: a Backspace (8) in the
        // script removes no letter.
        for (int key; (key = read_key()) != ENTER;)
            if (key >= ' ' && key < 256 && name.size() < NAME_ROOM)
                name += static_cast<char>(key);
        return true;
    }
    bool fits = true;
    // A line that is too long is still read to its newline, so its tail is not left in the input.
    // Input ending before the newline fails even when characters were read.
    for (int c; (c = std::getchar()) != '\n';) {
        if (c == EOF)
            return false;
        if (name.size() < NAME_ROOM)
            name += static_cast<char>(c);
        else
            fits = false;
    }
    return fits;
}

// Standard output is flushed first so that the prompt comes out ahead of the message when both go
// to the same place.
void fail(const char* text) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s\n", text);
}
} // namespace

int main(int argc, char** argv) {
    Options options;
    int status = parse_options(argc, argv, options);
    if (status >= 0)
        return status;
    // An export needs neither console nor prompt, so it returns before either is set up.
    if (!options.export_path.empty()) {
        std::string executable = options.executable.empty() ? default_name() : options.executable;
        return export_configuration(options.export_path.c_str(),
                                    executable.empty() ? "kwe" : executable.c_str());
    }
    bool scripted = !options.keys_path.empty();
    std::string error;
    // A script that cannot be read has already printed its own message and leaves this error
    // empty, so only the terminal's reason is printed below.
    if (scripted ? !open_key_script(options) : !terminal_fits(error, terminal_options())) {
        if (!error.empty())
            std::fprintf(stderr, "kwecfg: %s\n", error.c_str());
        return 1;
    }

    std::string fallback = default_name();
    std::printf("\nEnter kwe executable file name (<Enter> = \"%s\")  :\n",
                fallback.empty() ? "kwe" : fallback.c_str());
    std::fflush(stdout);
    std::string name;
    if (!read_name(scripted, name)) {
        fail("File not found.");
        return 1;
    }
    if (name.empty())
        name = fallback;
    // Still empty when Enter alone was pressed and default_name() had found nothing.
    if (name.empty()) {
        fail("File not found.");
        return 1;
    }
    // Only OK goes on. A missing file exits with 1, like a failed name entry; a file that exists
    // but cannot be used exits with 2.
    switch (exe_file().open(name.c_str())) {
    case ImageOpen::OK:
        break;
    case ImageOpen::NOT_FOUND:
        fail("File not found.");
        return 1;
    case ImageOpen::CANNOT_OPEN:
        fail("Cannot open executable file.");
        return 2;
    case ImageOpen::NOT_KWE:
        fail("Not a kwe executable file.");
        return 2;
    }

    // The name has been read by now, so the terminal can leave line mode.
    if (!scripted) {
        std::unique_ptr<Console> terminal = open_terminal_console(error, terminal_options());
        if (!terminal) {
            std::fprintf(stderr, "kwecfg: %s\n", error.c_str());
            return 1;
        }
        terminal->set_margin_attribute(PLAIN_ATTRIBUTE); // its screens are cleared in 07h
        set_console(std::move(terminal));
    }
    set_teletype_copy(scripted);
    // Reads console() and video memory, so it has to follow set_console(), and it has to precede
    // the menu, whose screens use the highlight found here.
    read_video_state();
    run_main_menu();

    if (!options.screen_path.empty())
        write_screen_dump(options.screen_path);
    std::fflush(stdout);
    set_console(nullptr); // gives the terminal back
    std::fputs(" \n \n", stdout);
    // Reported after the console is released, so the message lands on the ordinary screen and
    // stays readable; the status is 1 although the menu ended normally.
    if (!exe_file().damaged_copy().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "kwecfg: %s may be damaged; a complete copy with the last changes is %s\n",
                     exe_file().path().c_str(), exe_file().damaged_copy().c_str());
        return 1;
    }
    return 0;
}
