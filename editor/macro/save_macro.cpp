// Keystroke macros: writing the store of recordings to a macro file.
#include "editor/macro/save_macro.hpp"

#include "common/macro_file.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/text/file_attributes.hpp"
#include "editor/text/save_file.hpp"
#include "platform/files.hpp"

namespace {
constexpr size_t ANSWER_SIZE = 81; // a prompt answer never fills a screen row
constexpr size_t MESSAGE_SIZE = ANSWER_SIZE + 64;

// True when the file may be written: it is new, or the user agreed to replace it.
bool may_write(const char* name, int row) {
    int16_t attributes = 0;
    if (get_attributes(name, attributes) != 0)
        return true;
    show_text("Overwrite existing file? (y/n): ", row);
    return ask_yes_no() == 1 && confirm_read_only(name, row) == 0;
}

bool write_macro_file(const char* name) {
    uint8_t bytes[MACRO_FILE_SIZE];
    macro_file_bytes(macro_buffer, bytes);
    FileWriter writer;
    if (critical_error.failed == -1 || writer.open(name, false) != 0)
        return false;
    if (!writer.write(bytes, sizeof bytes) || critical_error.failed == -1) {
        writer.abandon();
        return false;
    }
    return writer.commit() == 0 && critical_error.failed != -1;
}
} // namespace

int16_t SaveMacro(WindowInfo* window) {
    // The name typed here belongs to this command, which is never recorded.
    RecordingSuspended unrecorded;
    int row = message_row(window);
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    char name[ANSWER_SIZE] = "";
    int16_t result = 0;
    if (read_line("Name for macro file name: ", row, name, sizeof name,
                  color(ColorEntry::MessageLine)) == 0 &&
        name[0] != '\0' && may_write(name, row) && !write_macro_file(name)) {
        // After a device fault the critical-error handler has spoken already.
        if (critical_error.failed != -1) {
            char message[MESSAGE_SIZE];
            concat3(message, sizeof message, "cannot write to '", name, "'");
            warning(row, message);
        }
        result = -1;
    }
    restore_row(0, row, saved);
    return result;
}
