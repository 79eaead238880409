// Key check: shows what each key sends, what it reads as and what it is bound to.
#include "editor/shell/show_keys.hpp"

#include "common/key_codes.hpp"

#include "common/names.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/state/configuration.hpp"
#include "platform/console.hpp"
#include "platform/screen.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int RULE_ROW = 2;
constexpr int FIRST_LIST_ROW = 3;
constexpr uint8_t TITLE_COLOUR = 0x70;
constexpr uint8_t HEADING_COLOUR = 0x0F;
constexpr uint8_t LIST_COLOUR = 0x07;
constexpr uint8_t MARK_COLOUR = 0x0E;
constexpr uint8_t RULE = 0xC4; // code page 437 horizontal line

// Columns of one line of the list.
constexpr int NUMBER_COL = 0, BYTES_COL = 6, READING_COL = 31, SHIFT_COL = 37, KEY_COL = 41,
              NAME_COL = 46, COMMAND_COL = 61, MARK_COL = 75;

// Control keys that share their byte with another key on a terminal without an extended
// keyboard protocol: the key the terminal reports, the byte, and the key lost in it.
struct Collision {
    int16_t key;
    uint8_t byte;
    const char* hidden;
};
constexpr Collision COLLISIONS[] = {
    {KEY_TAB, 0x09, "c+i"},       {KEY_ENTER, 0x0D, "c+m"},          {KEY_BACKSPACE, 0x08, "c+h"},
    {KEY_BACKSPACE, 0x7F, "c+h"}, {KEY_CTRL_BACKSPACE, 0x08, "c+h"}, {KEY_ESC, 0x1B, "c+["},
};

// The key a plain byte stands for as well, when the terminal cannot tell them apart.
const char* hidden_key(int16_t key, const std::string& bytes) {
    if (bytes.size() != 1 || console().keys_told_apart())
        return nullptr;
    for (const Collision& c : COLLISIONS)
        if (c.key == key && static_cast<uint8_t>(bytes[0]) == c.byte)
            return c.hidden;
    return nullptr;
}

// The first screen's words, below the empty table; the lines of keys scroll over them.
constexpr const char* GUIDE[] = {
    "Each key you press adds a line at the bottom: the bytes the terminal sent, the",
    "PC keyboard reading and shift byte, the KeyCode, its name and its command.",
    "Esc twice, or Alt+Esc, ends the check.",
};
constexpr const char* COLLISION_GUIDE[] = {
    "This terminal sends Ctrl+I, Ctrl+M, Ctrl+H and Ctrl+[ as Tab, Enter, Backspace",
    "and Esc: a line marked *c+i (and so on) may have been either key, and",
    "ToggleIndent, MoveBlock, Pause and ParenBalance cannot be reached on them here.",
    "Terminals with the kitty keyboard protocol or xterm's modifyOtherKeys tell them",
    "apart; the coming kwecfg can bind those commands to other keys.",
};

void put_text(Screen& screen, int row, int col, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size() && col + int(i) < screen.cols(); ++i)
        screen.cells[row][col + i] = {static_cast<uint8_t>(text[i]), attribute};
}

void clear_row(Screen& screen, int row, uint8_t attribute) {
    for (Cell& cell : screen.cells[row])
        cell = {' ', attribute};
}

std::string hex_bytes(const std::string& bytes, size_t width) {
    std::string out;
    for (unsigned char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b);
        if (out.size() + 3 > width) {
            out.replace(out.size() - 3, 3, "...");
            break;
        }
        out += hex;
    }
    return out;
}

// The configuration name of a KeyCode, or what it is when it has none.
std::string key_label(int16_t key) {
    if (key < 256) {
        if (key >= 32 && key < 127)
            return std::string("'") + static_cast<char>(key) + "'";
        return "char " + std::to_string(key);
    }
    if (key == 256)
        return "(break)";
    const char* name = key_name_of_index(key - 256);
    return name != nullptr ? name : "(no name)";
}

// What the key does: the command the KeyTable binds it to (KeyCodes up to 256 are typed).
std::string command_label(int16_t key) {
    if (key <= 256)
        return key < 256 ? "(typed)" : "(none)";
    const char* name = command_name(configuration.keys.function[(key - 256) & 0xFF]);
    return name != nullptr ? name : "(unknown)";
}

// The check is laid out on 80 x 25: in the middle of a larger screen, and on a smaller one
// with the list ending on its last row.
struct Layout {
    int top, left, bottom;
};

Layout layout_of(const Screen& screen) {
    int top = std::max(0, (screen.rows() - Screen::CLASSIC_ROWS) / 2);
    int left = std::max(0, (screen.cols() - Screen::CLASSIC_COLUMNS) / 2);
    return {top, left, top + std::min(screen.rows(), Screen::CLASSIC_ROWS) - 1};
}

// A row of the layout, its 80 cells or as many as the screen has.
void clear_layout_row(Screen& screen, const Layout& at, int row, uint8_t attribute) {
    for (int col = at.left; col < std::min(screen.cols(), at.left + Screen::CLASSIC_COLUMNS); ++col)
        screen.cells[row][col] = {' ', attribute};
}

void draw_frame(Screen& screen) {
    const Layout at = layout_of(screen);
    for (int row = 0; row < screen.rows(); ++row)
        clear_row(screen, row, LIST_COLOUR);
    clear_layout_row(screen, at, at.top, TITLE_COLOUR);
    put_text(screen, at.top, at.left + 1,
             "kwe key check: press keys to see what they send.  Esc twice ends, or Alt+Esc.",
             TITLE_COLOUR);
    const int heading = at.top + 1;
    put_text(screen, heading, at.left + NUMBER_COL, "   #", HEADING_COLOUR);
    put_text(screen, heading, at.left + BYTES_COL, "bytes", HEADING_COLOUR);
    put_text(screen, heading, at.left + READING_COL, "read", HEADING_COLOUR);
    put_text(screen, heading, at.left + SHIFT_COL, "sh", HEADING_COLOUR);
    put_text(screen, heading, at.left + KEY_COL, "key", HEADING_COLOUR);
    put_text(screen, heading, at.left + NAME_COL, "name", HEADING_COLOUR);
    put_text(screen, heading, at.left + COMMAND_COL, "command", HEADING_COLOUR);
    clear_layout_row(screen, at, at.top + RULE_ROW, HEADING_COLOUR);
    for (int col = at.left; col < std::min(screen.cols(), at.left + Screen::CLASSIC_COLUMNS); ++col)
        screen.cells[at.top + RULE_ROW][col].character = RULE;
    int row = at.top + FIRST_LIST_ROW + 2;
    for (const char* line : GUIDE)
        if (row <= at.bottom)
            put_text(screen, row++, at.left + 1, line, LIST_COLOUR);
    if (!console().keys_told_apart()) {
        ++row;
        for (const char* line : COLLISION_GUIDE)
            if (row <= at.bottom)
                put_text(screen, row++, at.left + 1, line, LIST_COLOUR);
    }
    screen.cursor_row = -1;
}

// One key read, as the list shows it.
struct KeyLine {
    int number;
    std::string bytes;
    BiosReading reading;
    int16_t key;
};

void add_line(Screen& screen, const KeyLine& line) {
    const Layout at = layout_of(screen);
    const int number = line.number;
    const std::string& bytes = line.bytes;
    const BiosReading reading = line.reading;
    const int16_t key = line.key;
    // Scroll the list up one row; the newest key is on the bottom row.
    for (int row = at.top + FIRST_LIST_ROW; row < at.bottom; ++row)
        for (int col = 0; col < screen.cols(); ++col)
            screen.cells[row][col] = screen.cells[row + 1][col];
    const int row = at.bottom;
    const int left = at.left;
    clear_row(screen, row, LIST_COLOUR);
    char text[16];
    std::snprintf(text, sizeof text, "%4d", number);
    put_text(screen, row, left + NUMBER_COL, text, LIST_COLOUR);
    put_text(screen, row, left + BYTES_COL, hex_bytes(bytes, READING_COL - BYTES_COL - 1),
             LIST_COLOUR);
    std::snprintf(text, sizeof text, "%04X", reading.word());
    put_text(screen, row, left + READING_COL, text, LIST_COLOUR);
    std::snprintf(text, sizeof text, "%02X", reading.shift);
    put_text(screen, row, left + SHIFT_COL, text, LIST_COLOUR);
    std::snprintf(text, sizeof text, "%3d", key);
    put_text(screen, row, left + KEY_COL, text, LIST_COLOUR);
    put_text(screen, row, left + NAME_COL, key_label(key), LIST_COLOUR);
    put_text(screen, row, left + COMMAND_COL, command_label(key), LIST_COLOUR);
    if (const char* hidden = hidden_key(key, bytes))
        put_text(screen, row, left + MARK_COL, std::string("*") + hidden, MARK_COLOUR);
}

// The lines the list can show, newest last: after a resize the check is drawn again from
// them.
std::vector<KeyLine> shown_lines;

void draw_check(Screen& screen) {
    draw_frame(screen);
    const Layout at = layout_of(screen);
    const size_t room = static_cast<size_t>(std::max(0, at.bottom - (at.top + FIRST_LIST_ROW) + 1));
    const size_t first = shown_lines.size() > room ? shown_lines.size() - room : 0;
    for (size_t i = first; i < shown_lines.size(); ++i)
        add_line(screen, shown_lines[i]);
}

void resize_check(int rows, int columns) {
    if (video_memory().resize(rows, columns))
        draw_check(video_memory());
}

} // namespace

int run_show_keys() {
    bind_macro_keys(); // as at the editor's start, so macro keys show PlayBack
    Screen& screen = video_memory();
    set_resize_handler(resize_check);
    draw_check(screen);
    int16_t previous = 0;
    for (int number = 1;; ++number) {
        // The same steps as get_key, keeping the reading and the bytes to show them.
        BiosReading reading = console().read_key();
        int16_t key = key_code_of_reading(reading);
        shown_lines.push_back({number, console().last_key_bytes(), reading, key});
        if (shown_lines.size() > static_cast<size_t>(Screen::MAX_ROWS))
            shown_lines.erase(shown_lines.begin());
        add_line(screen, shown_lines.back());
        // Esc pressed twice quickly can come in one read, which decodes as Alt+Esc.
        if ((key == KEY_ESC && previous == KEY_ESC) || key == KEY_ALT_ESC)
            break;
        previous = key;
    }
    console().flush();
    return 0;
}
