// Program entry of kwe: its own options, the console, then the editor.
#include "common/printable.hpp"
#include "editor/files/emergency_save.hpp"
#include "editor/shell/critical_error_hook.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/shell/show_keys.hpp"
#include "editor/shell/user_settings.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "platform/far_memory.hpp"
#include "platform/headless_console.hpp"
#include "platform/key_script.hpp"
#include "platform/printer.hpp"
#include "platform/screen.hpp"
#include "platform/signals.hpp"
#include "platform/terminal_console.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Reads the program's own options, puts a console in place, runs the editor on the remaining
// arguments and gives the terminal back. parse_options fills an Options or ends the run with an
// exit status; open_console then picks the terminal or a key script. main keeps the order that the
// steps depend on: settings before the console, the console before the emergency handlers, the
// argument state before initialise_editor. Errors go to stderr either before a console is set or
// after it has been dropped.
constexpr char USAGE[] =
    "usage: kwe [options] [/Bn | -Bn] [file|pattern ...]\n"
    "       kwe [options] /f pattern file|pattern ...\n"
    "\n"
    "Edits the files named, or asks for a file name when none is given. The screen is\n"
    "the terminal's, at any size from 40 x 12 up; it follows the terminal's resizes.\n"
    "  /Bn, -Bn         open the files in binary mode with records of n bytes\n"
    "  /f pattern ...   open the first of the files that holds the pattern\n"
    "\n"
    "options:\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "  --show-keys      show what each key sends and what it is bound to\n"
    "  --keys=FILE      run without a terminal, reading the keys from FILE\n"
    "  --screen=OUT     with --keys: write the final screen to OUT\n"
    "  --memory=BYTES   limit the memory for text to BYTES (default: most of what is free)\n"
    "  --config=FILE    read the settings in FILE instead of the user's settings file,\n"
    "                   $XDG_CONFIG_HOME/kwe/kwe.cfg (else ~/.config/kwe/kwe.cfg)\n"
    "  --no-config      read no settings file: the executable's settings only\n"
    "  --show-config    show each setting that differs from the shipped ones, and where\n"
    "                   it came from, and exit\n"
    "  --encoding=utf8|cp437\n"
    "                   the encoding of new files and of files that are all ASCII\n"
    "                   (default: UTF-8 when the locale's character set is, else code\n"
    "                   page 437)\n"
    "  --size=COLSxROWS keep the screen this size (from 40x12 up) at the terminal's top\n"
    "                   left; with --keys the screen's size (default 80x25)\n"
    "  --               end of options: every later argument is a name\n"
    "Options come before the first file; use 'kwe -- *' for names from a wild card.\n"
    "\n"
    "Each file is UTF-8 or code page 437, byte for byte on disk: a file of valid\n"
    "UTF-8 with a character beyond ASCII is UTF-8, any other code page 437, an\n"
    "ASCII or new one the default. The header marks a UTF-8 file 'utf8'; Ctrl+F2\n"
    "(SwitchEncoding) switches the current file's encoding. In UTF-8 a wide\n"
    "character takes two cells, marks draw with the character before them and\n"
    "right-to-left text shows in logical order; an invalid byte shows as its code\n"
    "page 437 glyph in a distinct colour, and it and a byte order mark are kept.\n"
    "\n"
    "Alt+K undoes the last change of the file (Undo), again and again; Alt+R\n"
    "does it again (Redo). Ctrl+Y still brings back deleted lines (UndoDelete).\n"
    "\n"
    "Key bindings, colours and default modes are changed with kwecfg, the\n"
    "configuration utility, or for one user in the settings file, a configuration file\n"
    "read at start-up over the executable's settings; 'kwecfg --export=FILE' writes one.\n";

// What the command line asked for. The encoding and the memory budget are missing here because
// parse_options applies them at once. The argument pointers are those of argv, not copies.
struct Options {
    std::string keys_path;
    std::string screen_path;
    int rows = 0; // --size; 0: the terminal's (80 x 25 with --keys)
    int columns = 0;
    bool show_keys = false;
    bool show_config = false;
    // --config= and --no-config both assign the whole value, so the later one on the command line
    // wins.
    UserSettings settings;
    std::vector<char*> arguments; // the editor's own arguments, program name first
    bool names_only = false;      // "--" came before them
};

// Returns -1 to go on, else the exit status. The program's own options come first: from the
// first other argument on (a file, a pattern, "/B10"), and after "--", every argument goes to
// the editor, so that a name a wild card brought ("--keys=...") is never taken as one.
int parse_options(int argc, char** argv, Options& options) {
    // The program name takes index 0, which is why main starts next_arg at 1.
    options.arguments.push_back(argv[0]);
    bool options_done = false;
    bool ended = false; // by "--"
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Only the first "--" is taken out; a second one is passed on as a name. In 'kwe --
        // --keys=x' the list holds just the program name at this point, so names_only becomes true
        // and --keys=x is a name. In 'kwe a -- b' it already holds two entries, so names_only
        // stays false.
        if (!ended && std::strcmp(arg, "--") == 0) {
            ended = true;
            options_done = true;
            options.names_only = options.arguments.size() == 1;
        } else if (options_done || std::strncmp(arg, "--", 2) != 0) {
            // One dash is not enough to make an option of the program's own: -B10 lands here, and
            // it also ends the options, so a --size= after it goes to the editor.
            options.arguments.push_back(argv[i]);
            options_done = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("kwe %s\n", KWE_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--show-keys") == 0) {
            options.show_keys = true;
        } else if (std::strncmp(arg, "--config=", 9) == 0 && arg[9] != '\0') {
            // An empty file name does not match and falls through to the unknown-option error.
            options.settings = {UserSettings::Source::NAMED, arg + 9};
        } else if (std::strcmp(arg, "--no-config") == 0) {
            options.settings = {UserSettings::Source::NONE, {}};
        } else if (std::strcmp(arg, "--show-config") == 0) {
            options.show_config = true;
        } else if (std::strncmp(arg, "--keys=", 7) == 0) {
            options.keys_path = arg + 7;
        } else if (std::strncmp(arg, "--screen=", 9) == 0) {
            options.screen_path = arg + 9;
        } else if (std::strncmp(arg, "--size=", 7) == 0) {
            // The limits are checked only after the parse has succeeded, since columns and rows
            // are not meaningful before. The order is columns first: 100x40 is 100 columns by 40
            // rows.
            if (!parse_screen_size(arg + 7, options.columns, options.rows) ||
                options.columns < Screen::MIN_COLUMNS || options.rows < Screen::MIN_ROWS ||
                options.columns > Screen::MAX_COLUMNS || options.rows > Screen::MAX_ROWS) {
                std::fprintf(stderr, "kwe: --size needs COLSxROWS from %dx%d to %dx%d\n",
                             Screen::MIN_COLUMNS, Screen::MIN_ROWS, Screen::MAX_COLUMNS,
                             Screen::MAX_ROWS);
                return 2;
            }
        } else if (std::strncmp(arg, "--encoding=", 11) == 0) {
            if (std::strcmp(arg + 11, "utf8") == 0) {
                set_default_encoding(ENCODING_UTF8);
            } else if (std::strcmp(arg + 11, "cp437") == 0) {
                set_default_encoding(ENCODING_CP437);
            } else {
                std::fprintf(stderr, "kwe: --encoding needs utf8 or cp437\n");
                return 2;
            }
        } else if (std::strncmp(arg, "--memory=", 9) == 0) {
            char* end = nullptr;
            unsigned long long bytes = std::strtoull(arg + 9, &end, 10);
            // The whole value must be digits that strtoull can use up: '64K' stops at the K and is
            // refused, as are an empty value and 0.
            if (end == arg + 9 || *end != '\0' || bytes == 0) {
                std::fprintf(stderr, "kwe: --memory needs a number of bytes above 0\n");
                return 2;
            }
            // Set at once, so that main finds a budget in place and leaves out the default one.
            far_set_budget(static_cast<size_t>(bytes));
        } else {
            std::fprintf(stderr, "kwe: unknown option '%s' (kwe --help lists them)\n",
                         printable(arg).c_str());
            return 2;
        }
    }
    // The list ends in a null pointer as argv does; main subtracts it again when it counts.
    options.arguments.push_back(nullptr);
    return -1;
}

// Sets the console that the rest of the program reaches through console(). On failure the reason
// has been printed and no console is set, so the caller has only to exit.
bool open_console(const Options& options) {
    if (options.keys_path.empty()) {
        std::string error;
        TerminalOptions terminal_options;
        // Rows and columns of 0 mean that no --size was given.
        terminal_options.rows = options.rows;
        terminal_options.columns = options.columns;
        std::unique_ptr<Console> terminal = open_terminal_console(error, terminal_options);
        if (!terminal) {
            std::fprintf(stderr, "kwe: %s\n", printable(error).c_str());
            return false;
        }
        set_console(std::move(terminal));
        return true;
    }
    std::vector<BiosReading> keys;
    std::vector<ScriptResize> resizes;
    std::string error;
    if (!read_key_script(options.keys_path.c_str(), keys, error, &resizes)) {
        std::fprintf(stderr, "kwe: %s\n", printable(error).c_str());
        return false;
    }
    // The size has to be in place before the headless console is opened. Without --size the screen
    // keeps the size it has.
    if (options.rows > 0)
        video_memory().resize(options.rows, options.columns);
    // The keys and resizes are moved into the console; both vectors are spent after this.
    set_console(open_headless_console(std::move(keys), options.screen_path, std::move(resizes)));
    return true;
}

// Runs as the terminate handler. The order matters: first nothing may prompt any more, then the
// texts are saved, and the print job is ended last so that it cannot hold up the saving.
void finish_emergency() {
    remove_critical_error_hook(); // the terminal is going away: nothing may ask
    emergency_save();
    end_print_job(); // a spooler left running would print the part of the text it was given
}

void report_emergency() {
    report_emergency_copies(stderr);
}
} // namespace

int main(int argc, char** argv) {
    ignore_write_signals();
    Options options;
    int exit_status = parse_options(argc, argv, options);
    // 0 (help or version shown) and 2 (a bad option) both end the run here, before any settings
    // are read or the terminal is touched.
    if (exit_status >= 0)
        return exit_status;
    // Over the executable's own settings, before the screen starts and the macro keys are bound.
    read_user_settings(options.settings);
    // Needs the settings just read but no console, so the list goes to plain stdout and can be
    // redirected.
    if (options.show_config) {
        show_settings(stdout);
        return 0;
    }
    if (!far_budget_set())
        far_set_budget(far_default_budget());
    // open_console has already said why it failed.
    if (!open_console(options))
        return 1;
    // Registered only now, with a console in place and before the editor can hold any text.
    set_terminate_handler(finish_emergency);
    set_terminate_report(report_emergency);
    // Leaves before the editor is initialised, but after the user's settings are read, so the
    // bindings shown include them.
    if (options.show_keys) {
        int status = run_show_keys();
        set_console(nullptr); // restores the terminal
        return status;
    }

    EditorStatus& es = editor_status;
    es.wildcard_active = 0;
    es.next_arg = 1;
    // The closing null is not counted: 'kwe a b' gives four entries and an arg_count of 3.
    es.arg_count = static_cast<int16_t>(options.arguments.size() - 1);
    // Points into the vector's own storage, so options must outlive the editor and nothing may be
    // added to arguments from here on.
    es.arg_list = options.arguments.data();
    es.names_only = options.names_only ? 1 : 0;
    critical_error.failed = 0;

    initialise_editor();
    editor_loop();
    terminate_editor();

    // Written while the console is still set.
    if (!options.screen_path.empty())
        write_screen_dump(options.screen_path);
    set_console(nullptr); // restores the terminal
    // Printed only after the console is gone, so that the message lands on the restored terminal
    // and not on the editor's screen.
    if (!start_failure().empty()) {
        std::fprintf(stderr, "kwe: %s\n", printable(start_failure()).c_str());
        return 1;
    }
    return 0;
}
