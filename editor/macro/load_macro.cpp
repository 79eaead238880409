// Keystroke macros: replacing the store of recordings with a macro file.
#include "editor/macro/load_macro.hpp"

#include "common/macro_file.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/macro/clear_macro.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/text/file_attributes.hpp"
#include "platform/file_attributes.hpp"
#include "platform/file_reader.hpp"

#include <cstring>

namespace {
constexpr size_t ANSWER_SIZE = 81; // a prompt answer never fills a screen row
constexpr size_t MESSAGE_SIZE = ANSWER_SIZE + 64;

// The file the answer names. This is where the directory browser will let the user pick
// among what a path or pattern matches; until it does, the answer must name one file.
bool choose_macro_file(const char* answer, char* chosen, size_t chosen_size) {
    int16_t attributes = 0;
    if (get_attributes(answer, attributes) != 0 || (attributes & ATTR_DIRECTORY) != 0 ||
        std::strlen(answer) >= chosen_size)
        return false;
    std::strcpy(chosen, answer);
    return true;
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
    char answer[ANSWER_SIZE] = "";
    char name[ANSWER_SIZE];
    int16_t result = 0;
    if (read_line("Search path or file name for macro file : ", row, answer, sizeof answer,
                  color(ColorEntry::MessageLine)) == 0 &&
        answer[0] != '\0') {
        if (!choose_macro_file(answer, name, sizeof name)) {
            warning(row, "Invalid path or file name");
            result = -1;
        } else {
            result = load(name, row);
        }
    }
    restore_row(0, row, saved);
    return result;
}
