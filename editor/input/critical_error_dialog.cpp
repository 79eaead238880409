// The critical-error dialog: what the last device fault was, and the user's answer.
#include "editor/input/critical_error_dialog.hpp"

#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "platform/screen.hpp"

#include <cstdint>
#include <cstring>

namespace {
constexpr int BOX_TOP = 5;
constexpr int BOX_LEFT = 6;
constexpr int BOX_HEIGHT = 15;
constexpr int BOX_WIDTH = 69;
constexpr int FIRST_VALUE_ROW = 8;
constexpr int VALUE_COL = 23;
constexpr int ACTION_ROW = 17;
constexpr int ANSWER_COL = 60;
constexpr int VALUE_WIDTH = BOX_LEFT + BOX_WIDTH - 1 - VALUE_COL;

constexpr const char* LABELS[] = {"Error code:",  "Operation:", "Drive:",       "Extended Code:",
                                  "Error Class:", "Locus:",     "Device Type:", "Device Name:"};

// Text centred between the frame's sides.
void put_centred(const char* text, int row, uint8_t attr) {
    int inside = BOX_WIDTH - 2;
    int length = static_cast<int>(std::strlen(text));
    put_string(text, row, BOX_LEFT + 1 + (inside - length) / 2, attr);
}

void put_value(const char* text, int row, uint8_t attr) {
    for (int i = 0; i < VALUE_WIDTH && text[i] != '\0'; ++i)
        put_char(static_cast<uint8_t>(text[i]), VALUE_COL + i, row, attr);
}

const char* from_table(const char* const* table, int size, int index) {
    return table[index >= 0 && index < size ? index : 0];
}

void draw(const CriticalError& record, uint8_t attr) {
    draw_framed_box(BOX_TOP, BOX_LEFT, BOX_HEIGHT, BOX_WIDTH, attr);
    put_centred("kwe critical error handler", BOX_TOP + 1, attr);
    int row = FIRST_VALUE_ROW;
    for (const char* label : LABELS)
        put_string(label, row++, VALUE_COL - 1 - static_cast<int>(std::strlen(label)), attr);
    bool character = record.char_device != 0;
    const char* values[] = {
        from_table(CRITICAL_ERROR_CODES, 13, record.code),
        from_table(ERROR_OPERATIONS, 2, record.operation),
        character ? "N/A" : record.drive_text,
        extended_error_text(record.extended),
        from_table(ERROR_CLASSES, 14, record.error_class),
        from_table(ERROR_LOCI, 6, record.locus),
        DEVICE_TYPES[character ? 1 : 0],
        character ? record.device_name : "N/A",
    };
    row = FIRST_VALUE_ROW;
    for (const char* value : values)
        put_value(value, row++, attr);
    put_centred("Please enter action:  (Q)uit or (R)etry?", ACTION_ROW, attr);
    put_centred("(ONLY AS A LAST RESORT -- (A)bort)", ACTION_ROW + 1, attr);
}
} // namespace

int critical_error_dialog() {
    uint8_t saved[BOX_HEIGHT][ROW_BYTES];
    for (int i = 0; i < BOX_HEIGHT; ++i)
        save_row(0, BOX_TOP + i, saved[i]);
    int cursor_row = video_memory().cursor_row;
    int cursor_col = video_memory().cursor_col;
    draw(critical_error, color(ColorEntry::HelpScreen));
    set_cursor(ANSWER_COL, ACTION_ROW);
    int answer = 0;
    while (answer == 0) {
        switch (read_key(KEY_PLAIN)) {
        case 'R':
        case 'r':
            answer = CRITICAL_RETRY;
            break;
        case 'A':
        case 'a':
            answer = CRITICAL_ABORT;
            break;
        case 'Q':
        case 'q':
            answer = CRITICAL_QUIT;
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < BOX_HEIGHT; ++i)
        restore_row(0, BOX_TOP + i, saved[i]);
    if (cursor_row < 0)
        set_cursor(0xFF, 0xFF);
    else
        set_cursor(cursor_col, cursor_row);
    return answer;
}
