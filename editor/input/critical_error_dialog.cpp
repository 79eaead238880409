// The critical-error dialog: what the last device fault was, and the user's answer.
#include "editor/input/critical_error_dialog.hpp"

#include "editor/display/screen_layers.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "platform/screen.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// The box as laid out on 80 x 25, from its top left corner.
constexpr int BOX_TOP = 5;
constexpr int BOX_LEFT = 6;
constexpr int BOX_HEIGHT = 15;
constexpr int BOX_WIDTH = 69;
constexpr int FIRST_VALUE_ROW = 3; // from the box's top
constexpr int VALUE_COL = 17;      // from the box's left
constexpr int ACTION_ROW = 12;     // from the box's top
constexpr char ACTION[] = "Please enter action:  (Q)uit or (R)etry?";
constexpr char SHORT_ACTION[] = "(Q)uit or (R)etry?"; // where the question does not fit

constexpr const char* LABELS[] = {"Error code:",  "Operation:", "Drive:",       "Extended Code:",
                                  "Error Class:", "Locus:",     "Device Type:", "Device Name:"};

// Where the box stands: its place on 80 x 25, moved to the middle of a larger screen. On a
// smaller one it is as wide as the screen lets it be and keeps its action rows on the screen,
// losing its top rows first.
struct BoxPlace {
    int top, left, width;
};

BoxPlace box_place() {
    BoxPlace place{layout_top() + BOX_TOP, layout_left() + BOX_LEFT, BOX_WIDTH};
    const int columns = display_info.screen_columns;
    if (place.left + place.width > columns) {
        place.width = std::min(BOX_WIDTH, columns);
        place.left = (columns - place.width) / 2;
    }
    place.top = std::min(place.top, screen_rows() - BOX_HEIGHT);
    return place;
}

// Text centred between the frame's sides, cut at them.
int put_centred(const BoxPlace& box, const char* text, int row, uint8_t attr) {
    int inside = box.width - 2;
    int length = std::min(static_cast<int>(std::strlen(text)), inside);
    int col = box.left + 1 + (inside - length) / 2;
    for (int i = 0; i < length; ++i)
        put_char(static_cast<uint8_t>(text[i]), col + i, row, attr);
    return col + length;
}

// A value (the mount point of a failing file's path among them) up to the frame's side.
void put_value(const BoxPlace& box, const char* text, int row, uint8_t attr) {
    const int width = box.width - 1 - VALUE_COL;
    put_name_part(text, std::strlen(text), width, row, box.left + VALUE_COL, attr);
}

const char* from_table(const char* const* table, int size, int index) {
    return table[index >= 0 && index < size ? index : 0];
}

// Draws the box; returns the column after the action question, where the cursor waits.
int draw(const BoxPlace& box, const CriticalError& record, uint8_t attr) {
    draw_framed_box(box.top, box.left, BOX_HEIGHT, box.width, attr);
    put_centred(box, "kwe critical error handler", box.top + 1, attr);
    int row = box.top + FIRST_VALUE_ROW;
    for (const char* label : LABELS)
        put_string(label, row++, box.left + VALUE_COL - 1 - static_cast<int>(std::strlen(label)),
                   attr);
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
    row = box.top + FIRST_VALUE_ROW;
    for (const char* value : values)
        put_value(box, value, row++, attr);
    const bool fits = static_cast<int>(sizeof ACTION - 1) <= box.width - 2;
    int answer_col = put_centred(box, fits ? ACTION : SHORT_ACTION, box.top + ACTION_ROW, attr);
    put_centred(box, "(ONLY AS A LAST RESORT -- (A)bort)", box.top + ACTION_ROW + 1, attr);
    return answer_col;
}

// The box over whatever the screen shows, which it saves and puts back.
class ErrorBox final : public ScreenLayer {
public:
    ErrorBox() { show(); }
    ~ErrorBox() override {
        for (int i = 0; i < BOX_HEIGHT; ++i)
            restore_row(0, m_box.top + i, m_saved[i]);
    }
    void redraw() override { show(); }

private:
    void show() {
        m_box = box_place();
        for (int i = 0; i < BOX_HEIGHT; ++i)
            save_row(0, m_box.top + i, m_saved[i]);
        int answer_col = draw(m_box, critical_error, color(ColorEntry::HelpScreen));
        set_cursor(answer_col, m_box.top + ACTION_ROW);
    }

    BoxPlace m_box{};
    uint8_t m_saved[BOX_HEIGHT][ROW_BYTES];
};

// Reads keys until one of the three answers.
int read_answer() {
    for (;;) {
        switch (read_key(KEY_PLAIN)) {
        case 'R':
        case 'r':
            return CRITICAL_RETRY;
        case 'A':
        case 'a':
            return CRITICAL_ABORT;
        case 'Q':
        case 'q':
            return CRITICAL_QUIT;
        default:
            break;
        }
    }
}
} // namespace

int critical_error_dialog() {
    int cursor_row = video_memory().cursor_row;
    int cursor_col = video_memory().cursor_col;
    int answer;
    {
        ErrorBox box;
        answer = read_answer();
    }
    if (cursor_row < 0)
        set_cursor(0xFF, 0xFF);
    else
        set_cursor(cursor_col, cursor_row);
    return answer;
}
