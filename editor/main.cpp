// Program entry of kwe: its own options, the console, then the editor.
#include "common/printable.hpp"
#include "editor/files/emergency_save.hpp"
#include "editor/shell/critical_error_hook.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/shell/show_keys.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/far_memory.hpp"
#include "platform/headless_console.hpp"
#include "platform/key_script.hpp"
#include "platform/signals.hpp"
#include "platform/terminal_console.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr char USAGE[] =
    "usage: kwe [options] [/Bn | -Bn] [file|pattern ...]\n"
    "       kwe [options] /f pattern file|pattern ...\n"
    "\n"
    "Edits the files named, or asks for a file name when none is given.\n"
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
    "  --               end of options: every later argument is a name\n"
    "Options come before the first file; use 'kwe -- *' for names from a wild card.\n"
    "\n"
    "Alt+K undoes the last change of the file (Undo), again and again; Alt+R\n"
    "does it again (Redo). Ctrl+Y still brings back deleted lines (UndoDelete).\n"
    "\n"
    "Key bindings, colours and default modes are changed with kwecfg, the\n"
    "configuration utility.\n";

struct Options {
    std::string keys_path;
    std::string screen_path;
    bool show_keys = false;
    std::vector<char*> arguments; // the editor's own arguments, program name first
    bool names_only = false;      // "--" came before them
};

// Returns -1 to go on, else the exit status. The program's own options come first: from the
// first other argument on (a file, a pattern, "/B10"), and after "--", every argument goes to
// the editor, so that a name a wild card brought ("--keys=...") is never taken as one.
int parse_options(int argc, char** argv, Options& options) {
    options.arguments.push_back(argv[0]);
    bool options_done = false;
    bool ended = false; // by "--"
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!ended && std::strcmp(arg, "--") == 0) {
            ended = true;
            options_done = true;
            options.names_only = options.arguments.size() == 1;
        } else if (options_done || std::strncmp(arg, "--", 2) != 0) {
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
        } else if (std::strncmp(arg, "--keys=", 7) == 0) {
            options.keys_path = arg + 7;
        } else if (std::strncmp(arg, "--screen=", 9) == 0) {
            options.screen_path = arg + 9;
        } else if (std::strncmp(arg, "--memory=", 9) == 0) {
            char* end = nullptr;
            unsigned long long bytes = std::strtoull(arg + 9, &end, 10);
            if (end == arg + 9 || *end != '\0' || bytes == 0) {
                std::fprintf(stderr, "kwe: --memory needs a number of bytes above 0\n");
                return 2;
            }
            far_set_budget(static_cast<size_t>(bytes));
        } else {
            std::fprintf(stderr, "kwe: unknown option '%s' (kwe --help lists them)\n",
                         printable(arg).c_str());
            return 2;
        }
    }
    options.arguments.push_back(nullptr);
    return -1;
}

bool open_console(const Options& options) {
    if (options.keys_path.empty()) {
        std::string error;
        std::unique_ptr<Console> terminal = open_terminal_console(error);
        if (!terminal) {
            std::fprintf(stderr, "kwe: %s\n", printable(error).c_str());
            return false;
        }
        set_console(std::move(terminal));
        return true;
    }
    std::vector<BiosReading> keys;
    std::string error;
    if (!read_key_script(options.keys_path.c_str(), keys, error)) {
        std::fprintf(stderr, "kwe: %s\n", printable(error).c_str());
        return false;
    }
    set_console(open_headless_console(std::move(keys), options.screen_path));
    return true;
}

void finish_emergency() {
    remove_critical_error_hook(); // the terminal is going away: nothing may ask
    emergency_save();
}

void report_emergency() {
    report_emergency_copies(stderr);
}
} // namespace

int main(int argc, char** argv) {
    ignore_write_signals();
    Options options;
    int exit_status = parse_options(argc, argv, options);
    if (exit_status >= 0)
        return exit_status;
    if (!far_budget_set())
        far_set_budget(far_default_budget());
    if (!open_console(options))
        return 1;
    set_terminate_handler(finish_emergency);
    set_terminate_report(report_emergency);
    if (options.show_keys) {
        int status = run_show_keys();
        set_console(nullptr); // restores the terminal
        return status;
    }

    EditorStatus& es = editor_status;
    es.wildcard_active = 0;
    es.next_arg = 1;
    es.arg_count = static_cast<int16_t>(options.arguments.size() - 1);
    es.arg_list = options.arguments.data();
    es.names_only = options.names_only ? 1 : 0;
    critical_error.failed = 0;

    initialise_editor();
    editor_loop();
    terminate_editor();

    if (!options.screen_path.empty())
        write_screen_dump(options.screen_path);
    set_console(nullptr); // restores the terminal
    if (!start_failure().empty()) {
        std::fprintf(stderr, "kwe: %s\n", printable(start_failure()).c_str());
        return 1;
    }
    return 0;
}
