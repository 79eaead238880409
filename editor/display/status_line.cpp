// The status line: mode indicators, counts, free memory and the search status field.
#include "editor/display/status_line.hpp"

#include "editor/display/video.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/far_memory.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Columns of the fields.
constexpr int LABELS_COL = 1;
constexpr int FILES_COL = 3;
constexpr int WINDOWS_COL = 8;
constexpr int MEMORY_LABEL_COL = 12;
constexpr int MEMORY_COL = 14;
constexpr int MEMORY_WIDTH = 8;
constexpr int TABS_LABEL_COL = 22;
constexpr int SMART_TAB_COL = 27;
constexpr int INFLATE_COL = 28;
constexpr int TAB_SIZE_COL = 29;
constexpr int INDENT_COL = 32;
constexpr int CASE_COL = 40;
constexpr int SYNC_COL = 48;
constexpr int WRAP_COL = 54;
constexpr int CHARACTER_COL = 58;
constexpr int TRAILING_COL = 66;
constexpr int SEARCH_COL = 67;
constexpr int SEARCH_WIDTH = 10;
constexpr int CONTROL_Z_COL = 77;
constexpr int INSERT_COL = 79; // its column in the 80-column line, kept on a wider screen

int row() {
    return display_info.mode_line_row;
}
uint8_t attr() {
    return color(ColorEntry::ModeLine);
}

// On a screen narrower than 80 columns the insert/overwrite letter takes the last column.
int insert_col() {
    return std::min(INSERT_COL, last_column());
}

// Whether a field fits before the insert/overwrite letter: fields that do not are left out
// from the right on a narrow screen. On a wider one every field keeps its column.
bool fits(int col, int width) {
    return col + width <= insert_col();
}

void write(const char* text, int col) {
    if (fits(col, static_cast<int>(std::strlen(text))))
        put_string(text, row(), col, attr());
}

void write_letter(char letter, int col) {
    if (fits(col, 1))
        put_char(static_cast<uint8_t>(letter), col, row(), attr());
}

// Clears a field of width cells and writes text from its start.
void write_field(const char* text, int col, int width) {
    if (!fits(col, width))
        return;
    for (int i = 0; i < width; ++i)
        put_char(' ', col + i, row(), attr());
    put_string(text, row(), col, attr());
}

// A count may take the blank column after its two: it ends before the next label.
constexpr int COUNT_ROOM = 3;

void write_count(int n, int col) {
    char text[12];
    format_count(n, COUNT_ROOM, text, sizeof text);
    write_field(text, col, COUNT_ROOM);
}
} // namespace

void format_memory(uint64_t bytes, char* text, size_t size) {
    static const char UNITS[] = "KMG";
    std::snprintf(text, size, "%llu", static_cast<unsigned long long>(bytes));
    // Figures of up to eight digits stay in bytes; longer ones are divided by 1024 until they fit
    // with their unit letter, at most three times. 100000000 becomes 97656K, the fraction being
    // dropped.
    for (int unit = 0; std::strlen(text) > MEMORY_WIDTH && unit < 3; ++unit) {
        bytes /= 1024;
        std::snprintf(text, size, "%llu%c", static_cast<unsigned long long>(bytes), UNITS[unit]);
    }
}

void format_count(int64_t n, int width, char* text, size_t size) {
    std::snprintf(text, size, "%lld", static_cast<long long>(n));
    if (static_cast<int>(std::strlen(text)) <= width || n < 0)
        return;
    static const char UNITS[] = "KMGTPE";
    int64_t unit = 1;
    for (const char* u = UNITS; *u != '\0'; ++u) {
        unit *= 1000;
        const long long whole = n / unit;
        if (whole == 0)
            break;
        if (whole >= 1000 && u[1] != '\0')
            continue; // a larger unit reads better
        const long long tenth = n % unit / (unit / 10);
        if (whole < 100 && std::snprintf(text, size, "%lld.%lld%c", whole, tenth, *u) <= width)
            return;
        if (std::snprintf(text, size, "%lld%c", whole, *u) <= width)
            return;
    }
    const size_t marks = std::min(static_cast<size_t>(width), size - 1);
    std::memset(text, '#', marks);
    text[marks] = '\0';
}

void paint_status_line() {
    // Wipes the search and character fields too. They are not painted again here and stay blank
    // until their own functions are called.
    clear_to_end(0, row(), attr());
    write("F=   W=", LABELS_COL);
    write("m=", MEMORY_LABEL_COL);
    write("Tabs=", TABS_LABEL_COL);
    show_window_count(editor_status.window_count);
    show_file_count(editor_status.file_count);
    show_free_memory();
    show_tab_modes();
    show_indent();
    show_sync();
    show_control_z();
    show_insert();
    show_case();
    show_wrap();
    show_trailing();
}

void show_mode_fields() {
    for (int col = TABS_LABEL_COL; col < std::min(CHARACTER_COL, insert_col()); ++col)
        put_char(' ', col, row(), attr());
    write("Tabs=", TABS_LABEL_COL);
    show_tab_modes();
    show_indent();
    show_case();
    show_sync();
    show_wrap();
}

void show_file_count(int n) {
    write_count(n, FILES_COL);
}

void show_window_count(int n) {
    write_count(n, WINDOWS_COL);
}

void show_free_memory() {
    // Shown after every stored line: the text is made again only when the figure changed.
    static uint64_t shown = UINT64_MAX;
    static char text[24];
    // shown starts at the largest 64-bit value so that the first call makes the text.
    const uint64_t bytes = far_memory_free();
    if (bytes != shown) {
        format_memory(bytes, text, sizeof text);
        text[MEMORY_WIDTH] = '\0'; // only past a billion gigabytes
        shown = bytes;
    }
    // Written even when the figure is unchanged, because paint_status_line may just have cleared
    // the row.
    write_field(text, MEMORY_COL, MEMORY_WIDTH);
}

void show_tab_modes() {
    write_letter(mode_settings.SmartTabMode ? 'S' : 'F', SMART_TAB_COL);
    write_letter(mode_settings.InflateTabs ? 'I' : 'D', INFLATE_COL);
    char text[12];
    std::snprintf(text, sizeof text, "%d", mode_settings.PTabSize);
    write_field(text, TAB_SIZE_COL, 3);
}

void show_indent() {
    // The blanks are as long as the word, so switching the mode off erases it.
    write(mode_settings.IndentMode ? "Indent" : "      ", INDENT_COL);
}

void show_case() {
    write(mode_settings.InitialCaseMode == 1 ? "Ignore" : "Match ", CASE_COL);
}

void show_sync() {
    write(mode_settings.SyncMode ? "Sync" : "    ", SYNC_COL);
}

void show_wrap() {
    static const char* const WRAP[] = {"  ", "FW", "DW"};
    int mode = mode_settings.WordWrapMode;
    // A mode outside 0 to 2 shows as blanks and never indexes the table.
    write(mode >= 0 && mode <= 2 ? WRAP[mode] : "  ", WRAP_COL);
}

void show_trailing() {
    write_letter(mode_settings.TrimTrailingBlanks ? 'T' : ' ', TRAILING_COL);
}

void show_control_z() {
    write_letter(mode_settings.ControlZ ? 'Z' : ' ', CONTROL_Z_COL);
}

void show_insert() {
    put_char(mode_settings.InsertMode ? 'i' : 'o', insert_col(), row(), attr());
}

void show_search_status(const char* word, uint8_t attr) {
    if (!fits(SEARCH_COL, SEARCH_WIDTH))
        return;
    size_t length = word == nullptr ? 0 : std::strlen(word);
    for (int i = 0; i < SEARCH_WIDTH; ++i) {
        uint8_t ch = i < static_cast<int>(length) ? static_cast<uint8_t>(word[i]) : ' ';
        put_char(ch, SEARCH_COL + i, row(), attr);
    }
}

namespace {
// The cells before the trailing-blanks readout: a code point of a UTF-8 file takes them.
constexpr int CHARACTER_ROOM = TRAILING_COL - CHARACTER_COL;
bool long_code_shown = false;
} // namespace

void show_character_field(int ch) {
    if (!fits(CHARACTER_COL, 5))
        return;
    if (long_code_shown) {
        write("   ", CHARACTER_COL + 5); // what a code point left there
        long_code_shown = false;
    }
    if (ch < 0) {
        write(" =   ", CHARACTER_COL);
        return;
    }
    char code[12];
    std::snprintf(code, sizeof code, "=%02xx", ch);
    put_char(static_cast<uint8_t>(ch), CHARACTER_COL, row(), attr());
    write(code, CHARACTER_COL + 1);
}

void show_code_point_field(char32_t code_point, uint8_t first_byte) {
    if (code_point < 0x80 || !fits(CHARACTER_COL, CHARACTER_ROOM)) {
        show_character_field(code_point < 0x80 ? static_cast<int>(code_point) : first_byte);
        return;
    }
    for (int col = CHARACTER_COL; col < TRAILING_COL; ++col)
        put_char(' ', col, row(), attr());
    long_code_shown = true;
    const int cells = put_character(code_point, nullptr, 0, CHARACTER_COL, row(), attr());
    char code[16];
    int n = std::snprintf(code, sizeof code, "=%x", static_cast<unsigned>(code_point));
    if (cells + n + 1 <= CHARACTER_ROOM)
        code[n++] = 'x';
    code[std::min(n, CHARACTER_ROOM - cells)] = '\0';
    write(code, CHARACTER_COL + cells);
}
