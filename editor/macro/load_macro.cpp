// Keystroke macros: replacing the store of recordings with a macro file.
#include "editor/macro/load_macro.hpp"

#include "common/macro_file.hpp"
#include "editor/dirlist/browse.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/macro/clear_macro.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/records.hpp"
#include "platform/file_reader.hpp"

#include <cstring>

namespace {
constexpr size_t MESSAGE_SIZE = NAME_SIZE + 64;

enum class Choice { CHOSEN, INVALID, NONE };

// The macro file the answer leads to, in name: a name of one file is that file; a pattern
// or a directory is listed in the directory browser for the user to pick from. INVALID when
// the answer matches nothing (said on row), NONE when the user left the browser without a
// choice.
Choice choose_macro_file(char* name, size_t name_size, WindowInfo* window, int row) {
    char directory[NAME_SIZE];
    if (check_path(name, name_size, directory, sizeof directory) != 0) {
        // After a device fault answered with Quit nothing more is said.
        if (critical_error.failed != -1)
            warning(row, "Invalid path or file name");
        return Choice::INVALID;
    }
    if (std::strpbrk(name, "*?") == nullptr)
        return Choice::CHOSEN; // nothing to choose among
    return browse(name, name_size, directory, window) == 0 ? Choice::CHOSEN : Choice::NONE;
}

// Reads the whole file into bytes: its length, or -1 on an error. A file longer than size
// reads as size + 1 bytes, which is enough to refuse it.
long read_whole(const char* name, uint8_t* bytes, size_t size) {
    FileReader reader;
    if (critical_error.failed == -1 || reader.open(name) != 0)
        return -1;
    long n = reader.read(reinterpret_cast<char*>(bytes), size + 1);
    return critical_error.failed == -1 ? -1 : n;
}

void report(int row, const char* before, const char* name, const char* after) {
    char message[MESSAGE_SIZE];
    concat3(message, sizeof message, before, name, after);
    warning(row, message);
}

int16_t load(const char* name, int row) {
    uint8_t bytes[MACRO_FILE_SIZE + 1];
    long n = read_whole(name, bytes, MACRO_FILE_SIZE);
    if (n < 0) {
        report(row, "error reading file '", name, "'");
        return -1;
    }
    MacroBuffer loaded = macro_buffer;
    if (!read_macro_file(bytes, static_cast<size_t>(n), loaded)) {
        report(row, "file '", name, "' is not a macro file");
        return -1;
    }
    before_store_replaced();
    macro_buffer = loaded;
    bind_macro_keys();
    return 0;
}
} // namespace

int16_t LoadMacro(WindowInfo* window) {
    // The name typed here belongs to this command, which is never recorded.
    RecordingSuspended unrecorded;
    int row = message_row(window);
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    static char name[NAME_SIZE];
    name[0] = '\0';
    int16_t result = 0;
    if (read_line("Search path or file name for macro file : ", row, name, sizeof name,
                  color(ColorEntry::MessageLine)) == 0 &&
        name[0] != '\0') {
        Choice choice = choose_macro_file(name, sizeof name, window, row);
        if (choice == Choice::INVALID)
            result = -1;
        else if (choice == Choice::CHOSEN)
            result = load(name, row);
    }
    restore_row(0, row, saved);
    return result;
}
