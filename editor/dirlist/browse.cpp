// The directory browser: the path check and the framed grid the user picks a file from.
#include "editor/dirlist/browse.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/dirlist/dir_entries.hpp"
#include "editor/dirlist/grid_layout.hpp"
#include "editor/display/screen_layers.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/paint.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/directory_search.hpp"
#include "editor/text/file_attributes.hpp"
#include "platform/directories.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// The frame on 80 x 25, and its texts from the frame's top left corner.
constexpr int FRAME_TOP = 5;
constexpr int FRAME_LEFT = 3;
constexpr int FRAME_WIDTH = 72;
constexpr int FRAME_HEIGHT = 16;
constexpr int ROWS_BESIDE_GRID = FRAME_HEIGHT - GRID_MAX_ROWS; // frame, labels, hint, blanks
constexpr int NAME_ROW = 1;
constexpr int SIZE_ROW = 2;
constexpr int GRID_TOP = 4;
constexpr int LABEL_COL = 3;
constexpr int VALUE_COL = 19;
constexpr int COUNT_LABEL_COL = 44;
constexpr int COUNT_COL = 57;
constexpr int HINT_COL = 8;
constexpr int GRID_LEFT = 2;
constexpr int CELL_WIDTH = 12;
constexpr int CELL_STEP = 14; // from one grid column to the next
constexpr int16_t ALL_ENTRIES = 0x37;
constexpr uint8_t CUT_MARK = 175; // '»': the name goes on
constexpr char INVALID_PATH[] = "Invalid path or file name";
constexpr char OUT_OF_MEMORY[] = "Out of memory";

// Writes at most width cells of length bytes of a name (any bytes: a UTF-8 name in a UTF-8
// locale, cut between characters) and blanks the rest of width.
void put_field(const char* text, size_t length, int row, int col, int width, uint8_t attr) {
    for (int i = put_name_part(text, length, width, row, col, attr); i < width; ++i)
        put_char(' ', col + i, row, attr);
}

// Where the end of a name that fits in width cells begins.
size_t tail_start(const char* text, size_t length, int width) {
    size_t start = 0;
    for (int cells = name_cells(text, length); cells > width && start < length;) {
        const TextChar c = name_char(text + start, length - start);
        cells -= c.cells;
        start += static_cast<size_t>(c.bytes);
    }
    return start;
}

// Where the frame stands: its place on 80 x 25, moved to the middle of a larger screen. On a
// smaller one it is as wide and as high as the screen lets it be, with as many grid columns
// and rows as then fit.
struct Frame {
    int top, left, width, height;
    int grid_columns, grid_rows;

    int right() const { return left + width - 1; } // the column of its right side
    int row(int from_top) const { return top + from_top; }
    int col(int from_left) const { return left + from_left; }
    int hint_row() const { return top + height - 2; }
    int column_x(int32_t column) const {
        return left + GRID_LEFT + CELL_STEP * static_cast<int>(column - 1);
    }
};

Frame frame_for_screen() {
    Frame frame{layout_top() + FRAME_TOP,
                layout_left() + FRAME_LEFT,
                FRAME_WIDTH,
                FRAME_HEIGHT,
                GRID_MAX_COLUMNS,
                GRID_MAX_ROWS};
    const int columns = display_info.screen_columns;
    if (frame.left + frame.width > columns) {
        frame.width = std::min(FRAME_WIDTH, columns);
        frame.left = (columns - frame.width) / 2;
        int fit = (frame.width - 2 * GRID_LEFT + CELL_STEP - CELL_WIDTH) / CELL_STEP;
        frame.grid_columns = std::clamp(fit, 1, GRID_MAX_COLUMNS);
    }
    if (frame.top + frame.height > screen_rows()) {
        frame.height = std::min(FRAME_HEIGHT, screen_rows());
        frame.grid_rows = std::max(1, frame.height - ROWS_BESIDE_GRID);
        frame.top = std::max(0, screen_rows() - frame.height);
    }
    return frame;
}

// Text from col, stopping before the frame's right side.
void put_inside(const Frame& frame, const char* text, int row, int col, uint8_t attr) {
    for (; *text != '\0' && col < frame.right(); ++text, ++col)
        put_char(static_cast<uint8_t>(*text), col, row, attr);
}

// b is moved into place before a, so destination may be the same buffer as either of them. The sum
// must stay below size to leave room for the terminator: 5 + 4 fits in 10, 5 + 5 is refused with
// destination untouched.
bool join(char* destination, size_t size, const char* a, const char* b, size_t b_length) {
    size_t a_length = std::strlen(a);
    if (a_length + b_length >= size)
        return false;
    std::memmove(destination + a_length, b, b_length);
    std::memmove(destination, a, a_length);
    destination[a_length + b_length] = '\0';
    return true;
}

class Browser {
public:
    Browser(const DirListing& listing, const char* directory)
        : m_listing(listing), m_directory(directory), m_frame(frame_for_screen()),
          m_layout(grid_layout(listing.count, m_frame.grid_columns, m_frame.grid_rows)) {}

    // The chosen entry's index, or -1 when cancelled.
    int32_t run() {
        draw();
        // After a resize: the frame for the new screen, the same entry selected.
        auto layer = screen_layer([this] {
            int32_t selected = entry_at(m_layout, m_bar);
            m_frame = frame_for_screen();
            m_layout = grid_layout(m_listing.count, m_frame.grid_columns, m_frame.grid_rows);
            m_bar = bar_on_entry(m_layout, selected);
            draw();
        });
        for (;;) {
            int16_t key = read_key(KEY_PLAIN);
            int16_t function = key == KEY_ENTER ? int16_t{RTURN}
                               : key == KEY_ESC ? int16_t{ABORT_COMMAND}
                                                : translate_key(key);
            GridBar before = m_bar;
            int32_t offset = m_layout.offset;
            GridStep step = grid_step(m_layout, m_bar, function);
            if (step == GridStep::CHOSEN)
                return entry_at(m_layout, m_bar);
            if (step == GridStep::CANCELLED)
                return -1;
            if (m_layout.offset != offset)
                draw_grid();
            else if (before.column != m_bar.column || before.row != m_bar.row)
                draw_cell(before, color(ColorEntry::HelpScreen));
            show_bar();
        }
    }

private:
    void draw() {
        const Frame& f = m_frame;
        uint8_t attr = color(ColorEntry::HelpScreen);
        draw_framed_box(f.top, f.left, f.height, f.width, attr);
        put_inside(f, "Selected file : ", f.row(NAME_ROW), f.col(LABEL_COL), attr);
        put_inside(f, "    File size : ", f.row(SIZE_ROW), f.col(LABEL_COL), attr);
        put_inside(f, "File count : ", f.row(SIZE_ROW), f.col(COUNT_LABEL_COL), attr);
        put_inside(f, "Cursor keys move.   Enter selects file or new directory", f.hint_row(),
                   f.col(HINT_COL), attr);
        char count[16];
        std::snprintf(count, sizeof count, "%" PRId32, m_listing.count);
        put_inside(f, count, f.row(SIZE_ROW), f.col(COUNT_COL), attr);
        draw_grid();
        show_bar();
    }

    void draw_grid() {
        uint8_t attr = color(ColorEntry::HelpScreen);
        for (int32_t c = 1; c <= m_frame.grid_columns; ++c)
            for (int32_t r = 1; r <= m_frame.grid_rows; ++r)
                draw_cell({c, r}, attr);
    }

    // A cell shows up to 12 characters; a longer name 11 and the cut mark.
    void draw_cell(GridBar cell, uint8_t attr) {
        int col = m_frame.column_x(cell.column);
        int row = m_frame.row(GRID_TOP) + cell.row - 1;
        int32_t index = entry_at(m_layout, cell);
        bool inside = cell.column <= m_layout.columns && cell.row <= m_layout.rows &&
                      index - m_layout.offset < m_layout.shown;
        const char* name = inside ? m_listing.entries[index].name : "";
        size_t length = std::strlen(name);
        if (name_cells(name, length) > CELL_WIDTH) {
            put_field(name, length, row, col, CELL_WIDTH - 1, attr);
            put_char(CUT_MARK, col + CELL_WIDTH - 1, row, attr);
        } else {
            put_field(name, length, row, col, CELL_WIDTH, attr);
        }
    }

    void show_bar() {
        uint8_t attr = color(ColorEntry::HelpScreen);
        const DirEntry& entry = m_listing.entries[entry_at(m_layout, m_bar)];
        // Directory and name up to the frame; a long directory loses its start first.
        const Frame& f = m_frame;
        const int value_col = f.col(VALUE_COL);
        int width = std::max(0, f.right() - value_col);
        size_t name_length = std::strlen(entry.name);
        size_t directory_length = std::strlen(m_directory);
        int name_width = name_cells(entry.name, name_length);
        int room = name_width >= width ? 0 : width - name_width;
        size_t from = tail_start(m_directory, directory_length, room);
        int kept = name_cells(m_directory + from, directory_length - from);
        put_field(m_directory + from, directory_length - from, f.row(NAME_ROW), value_col, kept,
                  attr);
        put_field(entry.name, name_length, f.row(NAME_ROW), value_col + kept, width - kept, attr);
        char size[24];
        int n = std::snprintf(size, sizeof size, "%" PRId64, entry.size);
        put_field(size, static_cast<size_t>(n), f.row(SIZE_ROW), value_col,
                  std::min(f.col(COUNT_LABEL_COL), f.right()) - value_col, attr);
        draw_cell(m_bar, color(ColorEntry::HilitedFile));
        set_cursor(f.column_x(m_bar.column), f.row(GRID_TOP) + m_bar.row - 1);
    }

    const DirListing& m_listing;
    const char* m_directory;
    Frame m_frame;
    GridLayout m_layout;
    GridBar m_bar{1, 1};
};

// The user chose a directory: make it current and list all of it. name and directory then
// hold its full path.
bool descend(char* name, size_t name_size, char* directory, size_t directory_size,
             const char* chosen) {
    char path[NAME_SIZE];
    // The length less one drops the '/' that the listing put after a directory's name.
    if (!join(path, sizeof path, directory, chosen, std::strlen(chosen) - 1) ||
        change_directory(path) != 0)
        return false;
    // The path is read back after the change, so picking ".." yields the parent's own path and not
    // one that grows with every step. check_path then adds the pattern to it.
    if (get_current_directory(0, name, static_cast<int>(name_size)) != 0)
        return false;
    return check_path(name, name_size, directory, directory_size) == 0;
}
} // namespace

int16_t check_path(char* name, size_t name_size, char* directory, size_t directory_size) {
    size_t length = std::strlen(name);
    if (length == 0) {
        if (name_size < 4 || directory_size < 1)
            return -1;
        std::strcpy(name, "*.*");
        directory[0] = '\0';
        return 0;
    }
    int16_t attributes = 0;
    if (get_attributes(name, attributes) == 0 && (attributes & ATTR_DIRECTORY) != 0) {
        bool slash = name[length - 1] == '/';
        size_t directory_length = length + (slash ? 0 : 1);
        if (directory_length + 3 >= name_size || directory_length >= directory_size)
            return -1;
        if (!slash)
            name[length] = '/';
        std::memcpy(name + directory_length, "*.*", 4);
        std::memcpy(directory, name, directory_length);
        directory[directory_length] = '\0';
        return 0;
    }
    // A fault during the attribute query ends the check here, before the search touches the device
    // again.
    if (critical_error.failed == -1)
        return -1;
    static char found[FIND_DATA_SIZE];
    // The search only tests whether something matches; its entry is not used, and it is ended on
    // either result.
    int16_t result = find_first(found, name, ALL_ENTRIES);
    end_search(found);
    if (result != 0)
        return -1;
    const char* slash = std::strrchr(name, '/');
    size_t directory_length = slash == nullptr ? 0 : static_cast<size_t>(slash - name) + 1;
    if (directory_length >= directory_size)
        return -1;
    std::memcpy(directory, name, directory_length);
    directory[directory_length] = '\0';
    return 0;
}

int16_t browse(char* name, size_t name_size, const char* directory, WindowInfo* window) {
    char current[NAME_SIZE];
    char listed_directory[NAME_SIZE];
    if (std::strlen(directory) >= sizeof listed_directory)
        return -1;
    std::strcpy(listed_directory, directory);
    // The starting directory, by its path and held open: the way back must not depend on
    // the path still resolving.
    if (get_current_directory(0, current, sizeof current) != 0)
        return -1;
    int start = hold_current_directory();
    bool moved = false;
    int16_t result = -1;
    DirListing listing;
    for (;;) {
        ListResult listed = list_entries(name, listing);
        if (listed == LIST_OUT_OF_MEMORY) {
            warning(window, OUT_OF_MEMORY);
            break;
        }
        if (listed != LISTED) {
            if (critical_error.failed != -1)
                warning(window, INVALID_PATH);
            break;
        }
        int32_t chosen = Browser(listing, listed_directory).run();
        if (chosen < 0)
            break;
        char entry[NAME_SIZE];
        const char* chosen_name = listing.entries[chosen].name;
        size_t length = std::strlen(chosen_name);
        if (length >= sizeof entry)
            break;
        std::memcpy(entry, chosen_name, length + 1);
        free_listing(listing);
        bool ok;
        if (entry[length - 1] == '/') {
            moved = true;
            ok = descend(name, name_size, listed_directory, sizeof listed_directory, entry);
            if (ok)
                continue;
        } else {
            ok = join(name, name_size, listed_directory, entry, length);
            if (ok)
                result = 0;
        }
        // A directory that cannot be entered, or a path too long to hold.
        if (!ok && critical_error.failed != -1)
            warning(window, INVALID_PATH);
        break;
    }
    free_listing(listing);
    // Back even after a fault answered with Quit: every relative name depends on it.
    if (moved) {
        if (start >= 0) {
            return_to_directory(start);
            start = -1;
        } else {
            set_current_directory(current);
        }
    }
    release_directory(start);
    if (window != nullptr)
        RedrawScreen(window);
    return result;
}
