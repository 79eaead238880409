// Terminal output: the bytes that make a terminal show video memory, sent as differences.
#include "platform/terminal_output.hpp"

#include "platform/cp437.hpp"
#include "platform/unicode.hpp"

#include <algorithm>
#include <cstdint>

namespace {

// PC colour numbers put blue in bit 0 and red in bit 2; ANSI numbers the other way round.
int ansi_index(int pc_colour) {
    return (pc_colour & 0x0A) | (pc_colour & 1) << 2 | (pc_colour & 4) >> 2;
}

// The VGA palette as the DAC holds it by default (6-bit levels 0, 21, 42, 63).
constexpr uint32_t VGA_RGB[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void append_number(std::string& out, int value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        out += digits[--n];
}

void append_colour(std::string& out, ColourMode mode, int pc_colour, bool background) {
    if (mode == ColourMode::TRUECOLOR) {
        uint32_t rgb = VGA_RGB[pc_colour];
        out += background ? "48;2;" : "38;2;";
        append_number(out, rgb >> 16);
        out += ';';
        append_number(out, rgb >> 8 & 0xFF);
        out += ';';
        append_number(out, rgb & 0xFF);
        return;
    }
    int ansi = ansi_index(pc_colour);
    // 30-37 / 40-47 normal, 90-97 / 100-107 bright.
    int base = background ? (ansi < 8 ? 40 : 100) : (ansi < 8 ? 30 : 90);
    append_number(out, base + (ansi & 7));
}

// How a monochrome adapter shows an attribute.
struct MonoLook {
    bool bold, underline, reverse, blink, blank;
};

MonoLook mono_look(uint8_t attribute) {
    int fg = attribute & 0x07;
    int bg = attribute >> 4 & 0x07;
    MonoLook look{};
    look.blink = attribute & 0x80;
    look.reverse = bg == 7 && fg == 0;
    look.blank = !look.reverse && fg == bg;
    look.bold = (attribute & 0x08) && !look.blank;
    look.underline = fg == 1 && bg == 0;
    return look;
}

// Rows of equal hashes are taken to show the same: every bit of a cell counts, the flags of
// a cell value in its high bits too (a product carries a bit only upwards: the shift brings
// the high half down).
uint64_t row_hash(const Cell* row, int columns) {
    uint64_t hash = 14695981039346656037ull;
    for (int col = 0; col < columns; ++col) {
        hash ^= row[col].character | uint64_t{row[col].attribute} << 32;
        hash *= 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    return hash;
}

// The second half of a wide character, drawn with the cell before it.
bool is_tail(const Cell& cell) {
    return (cell.character & (WIDE_TAIL | CLUSTER_CELL)) == WIDE_TAIL;
}

// What shows the cell is a character the terminal gives two columns.
bool wide_character(char32_t cell) {
    if (cell < 0x100)
        return false;
    char32_t shown[SHOWN_CHARACTERS];
    return shown_characters(cell, shown) > 0 && char_cells(shown[0]) == 2;
}

// DECSCUSR style for a BIOS cursor shape: 0 hidden, 3 blinking underline, 1 blinking block.
int cursor_style_of_shape(uint16_t shape) {
    int start = shape >> 8;
    int end = shape & 0xFF;
    if ((start & 0x60) == 0x20)
        return 0; // start bits 6-5 = 01: the CRT controller's cursor-off setting
    start &= 0x1F;
    end &= 0x1F;
    int cell_height = end < 8 ? 8 : 14; // CGA/EGA shapes count 8 lines, MDA/VGA 14
    int height = end - start + 1;
    return height * 3 <= cell_height ? 3 : 1;
}

constexpr char SAVE_CURSOR[] = {'\x1b', '7', '\0'};    // DECSC
constexpr char RESTORE_CURSOR[] = {'\x1b', '8', '\0'}; // DECRC

constexpr char NOTICE_KEYS[] = "Keys are ignored until then (except the break key).";

bool blank_row(const Cell* row, int columns) {
    for (int col = 0; col < columns; ++col)
        if (row[col].character != ' ' && row[col].character != 0)
            return false;
    return true;
}

} // namespace

TerminalOutput::TerminalOutput(OutputOptions options) : m_options(options) {}

void TerminalOutput::set_terminal_size(int rows, int columns) {
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    invalidate();
}

void TerminalOutput::set_minimum_size(int rows, int columns) {
    m_minimum_rows = rows;
    m_minimum_columns = columns;
}

void TerminalOutput::set_centred(bool on) {
    if (on == m_centred)
        return;
    m_centred = on;
    invalidate();
}

void TerminalOutput::set_margin_attribute(uint8_t attribute) {
    if (attribute == m_margin_attribute)
        return;
    m_margin_attribute = attribute;
    if (has_margin())
        invalidate();
}

bool TerminalOutput::terminal_too_small() const {
    int rows = m_minimum_rows, columns = m_minimum_columns;
    if (rows == 0 || columns == 0) {
        rows = m_screen_rows > 0 ? m_screen_rows : Screen::CLASSIC_ROWS;
        columns = m_screen_columns > 0 ? m_screen_columns : Screen::CLASSIC_COLUMNS;
    }
    return m_rows < rows || m_columns < columns;
}

bool TerminalOutput::has_margin() const {
    int rows = m_screen_rows > 0 ? m_draw_rows : Screen::CLASSIC_ROWS;
    int columns = m_screen_columns > 0 ? m_draw_columns : Screen::CLASSIC_COLUMNS;
    return m_rows > rows || m_columns > columns;
}

// Where the screen stands on the terminal; a change of either size draws everything again.
void TerminalOutput::place_screen(const Screen& screen) {
    const int rows = screen.rows(), columns = screen.cols();
    const int draw_rows = std::min(rows, m_rows);
    const int draw_columns = std::min(columns, m_columns);
    const int top = m_centred && m_rows > rows ? (m_rows - rows) / 2 : 0;
    const int left = m_centred && m_columns > columns ? (m_columns - columns) / 2 : 0;
    if (rows != m_screen_rows || columns != m_screen_columns || draw_rows != m_draw_rows ||
        draw_columns != m_draw_columns || top != m_top || left != m_left) {
        m_screen_rows = rows;
        m_screen_columns = columns;
        m_draw_rows = draw_rows;
        m_draw_columns = draw_columns;
        m_top = top;
        m_left = left;
        m_shown.assign(static_cast<size_t>(draw_rows) * draw_columns, Cell{});
        m_row_hash.assign(static_cast<size_t>(draw_rows), 0);
        m_row_unknown.assign(static_cast<size_t>(draw_rows), 0);
        m_row_copy.assign(static_cast<size_t>(draw_columns), Cell{});
        m_changed.assign(static_cast<size_t>(draw_columns), 0);
        invalidate();
    }
    m_folded = m_fold_last_row && m_draw_rows == rows - 1 && m_draw_rows > 0 &&
               blank_row(screen.cells[m_draw_rows - 1].data(), draw_columns) &&
               !blank_row(screen.cells[rows - 1].data(), draw_columns);
}

const Cell* TerminalOutput::source_row(const Screen& screen, int row) const {
    return screen.cells[m_folded && row == m_draw_rows - 1 ? screen.rows() - 1 : row].data();
}

void TerminalOutput::invalidate() {
    m_valid = false;
    m_notice_shown = false;
    m_at_row = m_at_col = -1;
    m_attribute = -1;
    m_reversed = false;
    m_region_known = false;
    m_cursor_visible = false;
    m_cursor_style = -1;
}

namespace {
// CSI n and a final byte, n left out where it is the default 1.
void append_csi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1)
        append_number(out, n);
    out += final;
}
} // namespace

// The cursor can go from row `from` to row `to` by relative moves: the terminal stops those at
// the scroll region's margins, so both rows lie in the region or both outside it.
bool TerminalOutput::rows_in_reach(int from, int to) const {
    if (!m_region_known)
        return false;
    if (m_region_top < 0)
        return true;
    auto inside = [&](int row) { return row >= m_region_top && row <= m_region_bottom; };
    return inside(from) == inside(to) &&
           (inside(from) || (from < m_region_top) == (to < m_region_top));
}

// A line feed from each of the n rows below `row` moves the cursor down one row: none of them
// is the bottom of the scroll region or the terminal's last row, where it would scroll.
bool TerminalOutput::line_feeds_move(int row, int n) const {
    if (!rows_in_reach(row, row + n) || m_top + row + n >= m_rows)
        return false;
    return m_region_bottom < row || m_region_bottom >= row + n;
}

// The shortest way from the terminal's cursor to (row, col): a cursor position (CUP, with the
// parameters that are 1 left out), or a vertical and a horizontal step: line feeds, CR,
// backspaces, relative moves (CUU CUD CUF CUB), an absolute row or column (VPA CHA). The
// terminal's output is not post-processed: a line feed only goes down. The positions are the
// screen's, whose cell (0, 0) is the terminal's cell (m_top, m_left).
void TerminalOutput::append_move(int row, int col, std::string& out) const {
    const int terminal_row = m_top + row, terminal_col = m_left + col;
    std::string best = "\x1b["; // CUP
    if (terminal_row > 0)
        append_number(best, terminal_row + 1);
    if (terminal_col > 0) {
        best += ';';
        append_number(best, terminal_col + 1);
    }
    best += 'H';
    if (m_at_row >= 0) {
        std::string vertical;
        const int down = row - m_at_row;
        if (down != 0) {
            append_csi(vertical, terminal_row + 1, 'd'); // VPA: to that row, the column kept
            std::string relative;
            if (down > 0 && down <= 3 && line_feeds_move(m_at_row, down))
                relative.assign(static_cast<size_t>(down), '\n');
            else if (rows_in_reach(m_at_row, row))
                append_csi(relative, down > 0 ? down : -down, down > 0 ? 'B' : 'A');
            if (!relative.empty() && relative.size() <= vertical.size())
                vertical = relative;
        }
        std::string horizontal;
        const int right = m_at_col >= 0 ? col - m_at_col : 0;
        if (terminal_col == 0 && m_at_col != 0)
            horizontal = "\r";
        else if (m_at_col >= 0 && right < 0 && right >= -3)
            horizontal.assign(static_cast<size_t>(-right), '\b');
        else if (m_at_col < 0 || right != 0) {
            append_csi(horizontal, terminal_col + 1, 'G'); // CHA
            std::string relative;
            if (m_at_col >= 0)
                append_csi(relative, right > 0 ? right : -right, right > 0 ? 'C' : 'D');
            if (!relative.empty() && relative.size() < horizontal.size())
                horizontal = relative;
        }
        if (vertical.size() + horizontal.size() < best.size())
            best = horizontal + vertical;
    }
    out += best;
}

void TerminalOutput::move_to(int row, int col, std::string& out) {
    if (row == m_at_row && col == m_at_col)
        return;
    append_move(row, col, out);
    m_at_row = row;
    m_at_col = col;
}

size_t TerminalOutput::move_cost(int row, int col) const {
    if (row == m_at_row && col == m_at_col)
        return 0;
    std::string sequence;
    append_move(row, col, sequence);
    return sequence.size();
}

// The SGR parameters that take the terminal from the attribute in effect (known, in colour) to
// `attribute`, drawn with the colours in their places or, with `reversed`, in reverse video
// (SGR 7): the foreground colour set as the background and the background as the foreground.
// Only what differs is named: a change of one colour sends that colour alone.
std::string TerminalOutput::colour_change(uint8_t attribute, bool reversed) const {
    const int fg = attribute & 0x0F, bg = attribute >> 4 & 0x07;
    const int shown = m_attribute;
    const int have_fore = m_reversed ? shown >> 4 & 0x07 : shown & 0x0F;
    const int have_back = m_reversed ? shown & 0x0F : shown >> 4 & 0x07;
    const int want_fore = reversed ? bg : fg;
    const int want_back = reversed ? fg : bg;
    std::string params;
    auto separate = [&] {
        if (!params.empty())
            params += ';';
    };
    if (reversed != m_reversed)
        params += reversed ? "7" : "27";
    if ((attribute ^ shown) & 0x80) {
        separate();
        params += (attribute & 0x80) ? "5" : "25"; // blink on / off
    }
    if (want_fore != have_fore) {
        separate();
        append_colour(params, m_options.colours, want_fore, false);
    }
    if (want_back != have_back) {
        separate();
        append_colour(params, m_options.colours, want_back, true);
    }
    return params;
}

// The whole SGR sequence to `attribute`, and whether it leaves reverse video on. `plain`: the
// colours must be in their places (what the terminal erases with is the background colour).
std::string TerminalOutput::attribute_sequence(uint8_t attribute, bool plain,
                                               bool& reversed) const {
    reversed = false;
    std::string out = "\x1b[";
    if (m_options.colours == ColourMode::MONOCHROME) {
        MonoLook look = mono_look(attribute);
        out += '0';
        if (look.bold)
            out += ";1";
        if (look.underline)
            out += ";4";
        if (look.blink)
            out += ";5";
        if (look.reverse)
            out += ";7";
    } else if (m_attribute < 0) {
        out += (attribute & 0x80) ? "0;5;" : "0;";
        append_colour(out, m_options.colours, attribute & 0x0F, false);
        out += ';';
        append_colour(out, m_options.colours, attribute >> 4 & 0x07, true);
    } else {
        std::string params = colour_change(attribute, false);
        // A bright foreground goes to the background slot: the Linux console has no bright
        // backgrounds by SGR.
        if (!plain && !(m_options.linux_console && (attribute & 0x08))) {
            std::string swapped = colour_change(attribute, true);
            if (swapped.size() < params.size()) {
                params = swapped;
                reversed = true;
            }
        }
        out += params;
    }
    out += 'm';
    return out;
}

void TerminalOutput::set_attribute(uint8_t attribute, std::string& out, bool plain) {
    if (attribute == m_attribute && !(plain && m_reversed))
        return;
    bool reversed = false;
    out += attribute_sequence(attribute, plain, reversed);
    m_attribute = attribute;
    m_reversed = reversed;
}

size_t TerminalOutput::attribute_cost(uint8_t attribute) const {
    if (attribute == m_attribute)
        return 0;
    bool reversed = false;
    return attribute_sequence(attribute, false, reversed).size();
}

// The columns of the terminal the cell at col of a row (the screen's, or the one the terminal
// shows) covers: 2 for a wide character with its second half beside it, 0 for that half, 1
// for the rest. A wide character has no room without its second half, or in the last column
// drawn (it would wrap or be cut by the terminal's edge).
int TerminalOutput::cell_span(const Cell* cells, int col) const {
    const Cell& cell = cells[col];
    if (cell.character < 0x100)
        return 1;
    if (is_tail(cell))
        return col > 0 && !is_tail(cells[col - 1]) && wide_character(cells[col - 1].character) ? 0
                                                                                               : 1;
    return col + 1 < m_draw_columns && is_tail(cells[col + 1]) && wide_character(cell.character)
               ? 2
               : 1;
}

// Appends what shows the cell at col of a row; returns the columns it takes (cell_span). A
// wide character without room, a second half without its first and what a monochrome screen
// shows blank are blanks; a terminal without UTF-8 gets an ASCII stand-in, '?' in each
// column of a character beyond what code page 437 shows, a cluster's base where that is ASCII.
int TerminalOutput::put_glyph(const Cell* cells, int col, std::string& out) const {
    const Cell& cell = cells[col];
    const bool blank =
        m_options.colours == ColourMode::MONOCHROME && mono_look(cell.attribute).blank;
    if (cell.character < 0x100) {
        const auto glyph = blank ? uint8_t{' '} : static_cast<uint8_t>(cell.character);
        if (!m_options.utf8) {
            out += cp437_ascii_stand_in(glyph);
            return 1;
        }
        char bytes[4];
        out.append(bytes, encode_utf8(cp437_to_unicode(glyph), bytes));
        return 1;
    }
    const int span = cell_span(cells, col);
    if (span == 0)
        return 0;
    if (blank || is_tail(cell) || (span == 1 && wide_character(cell.character))) {
        out.append(static_cast<size_t>(span), ' ');
        return span;
    }
    if (!m_options.utf8) {
        const char32_t base = cell.character & CLUSTER_CELL ? cluster_characters(cell.character)[0]
                                                            : cell.character & CELL_VALUE;
        out.append(static_cast<size_t>(span),
                   base < 0x80 ? cp437_ascii_stand_in(static_cast<uint8_t>(base)) : '?');
        return span;
    }
    char32_t shown[SHOWN_CHARACTERS];
    const int count = shown_characters(cell.character, shown);
    char bytes[4];
    for (int i = 0; i < count; ++i)
        out.append(bytes, encode_utf8(shown[i], bytes));
    return span;
}

void TerminalOutput::render_notice(std::string& out) {
    if (m_notice_shown)
        return;
    out += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J"; // hide cursor, plain colours, home, clear screen
    int rows = m_minimum_rows > 0 ? m_minimum_rows : m_screen_rows;
    int columns = m_minimum_columns > 0 ? m_minimum_columns : m_screen_columns;
    const std::string notice[] = {"The terminal is smaller than " + std::to_string(columns) +
                                      " x " + std::to_string(rows) + ": please enlarge it.",
                                  NOTICE_KEYS};
    // Each sentence from a row of its own, its words wrapped at the terminal's width.
    const size_t width = m_columns > 0 ? static_cast<size_t>(m_columns) : 1;
    int row = 0;
    for (const std::string& sentence : notice) {
        size_t at = 0;
        while (at < sentence.size() && row < m_rows) {
            size_t end = std::min(sentence.size(), at + width);
            if (end < sentence.size()) {
                size_t blank = sentence.rfind(' ', end);
                if (blank != std::string::npos && blank > at)
                    end = blank;
            }
            if (row > 0) {
                out += "\x1b["; // CUP to the row's first column
                append_number(out, row + 1);
                out += ";1H";
            }
            out.append(sentence, at, end - at);
            at = end;
            while (at < sentence.size() && sentence[at] == ' ')
                ++at;
            ++row;
        }
    }
    m_notice_shown = true;
    m_valid = false;
    m_attribute = -1;
    m_reversed = false;
    m_at_row = m_at_col = -1;
    m_cursor_visible = false;
}

void TerminalOutput::place_cursor(const Screen& screen, std::string& out) {
    int style = cursor_style_of_shape(screen.cursor_shape);
    const int row = cursor_row_shown(screen);
    bool visible = style != 0 && row >= 0;
    if (!visible) {
        if (m_cursor_visible)
            out += "\x1b[?25l"; // hide cursor
        m_cursor_visible = false;
        return;
    }
    move_to(row, screen.cursor_col, out);
    if (style != m_cursor_style) {
        if (m_options.linux_console)
            out += style == 3 ? "\x1b[?2c" : "\x1b[?6c"; // Linux: underline / full block
        else
            out += style == 3 ? "\x1b[3 q" : "\x1b[1 q"; // DECSCUSR blinking underline/block
        m_cursor_style = style;
    }
    if (!m_cursor_visible)
        out += "\x1b[?25h"; // show cursor
    m_cursor_visible = true;
    m_cursor_row = screen.cursor_row;
    m_cursor_col = screen.cursor_col;
}

// The row of the terminal's (the screen's drawn) rows the screen's cursor shows on, -1 where
// it is off the screen or cut away.
int TerminalOutput::cursor_row_shown(const Screen& screen) const {
    int row = screen.cursor_row;
    if (m_folded && row == screen.rows() - 1)
        row = m_draw_rows - 1; // on the last row, drawn one row up
    return row >= 0 && row < m_draw_rows && screen.cursor_col >= 0 &&
                   screen.cursor_col < m_draw_columns
               ? row
               : -1;
}

void TerminalOutput::begin_drawing() {
    m_drawing = true;
}

bool TerminalOutput::can_move_cells() const {
    return m_columns == m_draw_columns || m_margin_attribute >= 0;
}

// Paints count cells of the terminal's row beyond the screen's right edge again, from the
// terminal's column terminal_col, after a move disturbed them.
void TerminalOutput::erase_beyond(int row, int terminal_col, int count, std::string& out) {
    if (terminal_col < m_left + m_draw_columns || count <= 0)
        return;
    out += "\x1b["; // CUP
    append_number(out, m_top + row + 1);
    out += ';';
    append_number(out, terminal_col + 1);
    out += 'H';
    set_attribute(static_cast<uint8_t>(m_margin_attribute), out, true);
    out += "\x1b["; // ECH: erase n cells in the background colour, the cursor stays
    append_number(out, count);
    out += 'X';
    m_at_row = m_at_col = -1;
}

// A row whose cells moved sideways by a few columns from `first` on (typing or deleting in
// a line): ICH or DCH moves what the terminal shows instead of drawing the cells again.
bool TerminalOutput::shift_row(const Cell* cells, int row, int first, int last, std::string& out) {
    constexpr int MOST = 4;
    Cell* shown = shown_row(row);
    const int columns = m_draw_columns;
    const int beyond = m_left + columns; // the terminal's first column right of the screen
    for (int k = 1; k <= MOST && k <= last - first; ++k) {
        bool inserted = true, deleted = true;
        for (int c = first; c + k <= last && (inserted || deleted); ++c) {
            inserted = inserted && cells[c + k] == shown[c];
            deleted = deleted && cells[c] == shown[c + k];
        }
        // A move must not cut a wide character the terminal shows: where it starts, and where
        // cells leave the row (the end for an insert, after the deleted cells for a delete).
        const int leaves = inserted ? columns - k : first + k;
        if ((!inserted && !deleted) || is_tail(shown[first]) ||
            (leaves < columns && is_tail(shown[leaves])))
            continue;
        begin_drawing();
        move_to(row, first, out);
        out += "\x1b[";
        if (k > 1)
            append_number(out, k);
        if (inserted) {
            out += '@'; // ICH: k blanks at the cursor, the rest of the line moves right
            for (int c = columns - 1; c >= first + k; --c)
                shown[c] = shown[c - k];
            for (int c = first; c < first + k; ++c)
                shown[c] = {0, 0xFF}; // blank in an unknown colour: drawn below
            if (m_columns > beyond)
                erase_beyond(row, beyond, k, out);
        } else {
            out += 'P'; // DCH: k cells go, the rest of the line moves left
            for (int c = first; c + k < columns; ++c)
                shown[c] = shown[c + k];
            for (int c = columns - k; c < columns; ++c)
                shown[c] = {0, 0xFF};
            if (m_columns > beyond)
                erase_beyond(row, m_columns - k, k, out);
        }
        return true;
    }
    return false;
}

// The cell at col of row must be drawn: the terminal shows something else there.
bool TerminalOutput::differs(const Cell* cells, int row, int col) const {
    if (!m_valid || m_row_unknown[row])
        return true;
    const Cell& shown = m_shown[static_cast<size_t>(row) * m_draw_columns + col];
    if (cells[col] == shown)
        return false;
    // In colour a blank shows only its background: one whose foreground or blink changed
    // looks the same (not on a monochrome screen, where blanks can be underlined).
    return !(m_options.colours != ColourMode::MONOCHROME && cells[col].character == ' ' &&
             shown.character == ' ' && ((cells[col].attribute ^ shown.attribute) & 0x70) == 0);
}

// The cells of row to draw, into m_changed: those that differ, and with one of them every
// cell joined to it as a half of one wide character, in the frame or on the terminal (what
// covers half of a wide character there blanks its other half; a wide character is drawn
// whole).
void TerminalOutput::mark_changes(const Cell* cells, int row) {
    const int columns = m_draw_columns;
    const Cell* shown = shown_row(row);
    bool halves = false;
    for (int col = 0; col < columns; ++col) {
        m_changed[col] = differs(cells, row, col);
        halves = halves || is_tail(cells[col]) || is_tail(shown[col]);
    }
    if (!halves || !m_valid || m_row_unknown[row])
        return;
    auto joined = [&](int col) { // col and col + 1
        return cell_span(cells, col) == 2 || cell_span(shown, col) == 2;
    };
    for (int start = 0; start < columns;) {
        int end = start;
        bool changed = m_changed[start];
        while (end + 1 < columns && joined(end))
            changed = m_changed[++end] || changed;
        if (changed)
            std::fill(m_changed.begin() + start, m_changed.begin() + end + 1, 1);
        start = end + 1;
    }
}

// The first column of row to draw, the screen's width when none; marks the cells to draw.
int TerminalOutput::first_difference(const Cell* cells, int row) {
    mark_changes(cells, row);
    int first = 0;
    while (first < m_draw_columns && !m_changed[first])
        ++first;
    return first;
}

void TerminalOutput::render_row(const Cell* cells, int row, std::string& out) {
    Cell* shown = shown_row(row);
    const int columns = m_draw_columns;
    const bool all = !m_valid || m_row_unknown[row];
    const bool colour = m_options.colours != ColourMode::MONOCHROME;
    auto differs = [&](int c) { return m_changed[c] != 0; };
    int first = first_difference(cells, row);
    if (first == columns)
        return;
    int last = columns - 1;
    while (!differs(last))
        --last;
    if (!all && can_move_cells() && last - first >= 8 && shift_row(cells, row, first, last, out)) {
        // The cells the move brought in at the end of the row are drawn too.
        mark_changes(cells, row);
        last = columns - 1;
        while (last >= first && !differs(last))
            --last;
        while (first <= last && !differs(first))
            ++first;
        if (first > last)
            return;
    }
    begin_drawing();

    // Blanks in one colour to the end of the row are erased rather than drawn (ECH erases in
    // the background colour, and a blank shows nothing else), except on a monochrome screen,
    // where underline and reverse show on blanks.
    // The first blank of the run is drawn: terminals keep a drawn blank as part of the text
    // before it (a prompt's answer starts after its blank) but drop erased ones from it.
    int blank_from = columns;
    const Cell end_cell = cells[columns - 1];
    if (colour && end_cell.character == ' ') {
        while (blank_from > first && cells[blank_from - 1] == end_cell)
            --blank_from;
        if (blank_from < columns)
            ++blank_from;
    }
    const bool erase = columns - blank_from >= 4 && last >= blank_from;
    const int draw_last = erase ? std::min(last, blank_from - 1) : last;

    for (int col = first; col <= draw_last; ++col) {
        if (!differs(col))
            continue;
        const int span = cell_span(cells, col);
        if (span == 0) { // drawn with the cell before it
            shown[col] = cells[col];
            continue;
        }
        move_to(row, col, out);
        set_attribute(cells[col].attribute, out);
        put_glyph(cells, col, out);
        std::copy_n(cells + col, span, shown + col);
        // Autowrap is off: a glyph in the terminal's last column leaves the cursor on its row,
        // in that column.
        const int end = col + span;
        m_at_col = m_left + end < m_columns ? end : -1;
        // A short run of unchanged cells in the colour in effect is cheaper drawn again
        // than stepped over. (No wide character straddles its ends: its halves would both
        // be drawn or both be unchanged.)
        int next = end;
        while (next <= draw_last && !differs(next))
            ++next;
        col = end - 1;
        if (next > draw_last || next == end)
            continue;
        size_t drawn = 0;
        bool same_colour = true;
        std::string glyph;
        for (int c = end; c < next && same_colour; ++c) {
            same_colour = cells[c].attribute == m_attribute;
            glyph.clear();
            put_glyph(cells, c, glyph);
            drawn += glyph.size();
        }
        if (same_colour && drawn <= move_cost(row, next)) {
            for (int c = end; c < next; ++c)
                put_glyph(cells, c, out);
            m_at_col = next;
        }
        col = next - 1;
    }
    if (erase) {
        move_to(row, blank_from, out);
        set_attribute(end_cell.attribute, out, true);
        out += "\x1b["; // ECH: erase n cells in the background colour, the cursor stays
        append_number(out, columns - blank_from);
        out += 'X';
        for (int c = blank_from; c < columns; ++c)
            shown[c] = cells[c];
    }
    m_row_unknown[row] = false;
}

// Rows that moved up or down as a block (the window scrolled) are moved by the terminal: SU or
// SD (DL or IL on the Linux console) inside a scroll region, instead of being drawn again. The
// region stays set for the next scroll of the same rows.
void TerminalOutput::scroll_rows(const Screen& screen, const uint64_t* hash, std::string& out) {
    const int rows = m_draw_rows;
    int best_run = 0, best_first = 0, best_k = 0;
    for (int k = -(rows - 2); k <= rows - 2; ++k) {
        if (k == 0)
            continue;
        int run = 0;
        for (int row = 0; row < rows; ++row) {
            int from = row + k; // new row `row` shows what old row `from` showed
            bool moved = from >= 0 && from < rows && !m_row_unknown[from] &&
                         hash[row] == m_row_hash[from] && hash[row] != m_row_hash[row];
            run = moved ? run + 1 : 0;
            if (run > best_run) {
                best_run = run;
                best_first = row - run + 1;
                best_k = k;
            }
        }
    }
    if (best_run < 2)
        return;
    // The region holds the rows that move and the rows they leave or enter.
    const int k = best_k > 0 ? best_k : -best_k;
    const int top = best_k > 0 ? best_first : best_first + best_k;
    const int bottom = best_k > 0 ? best_first + best_run - 1 + best_k : best_first + best_run - 1;
    const int entering = best_k > 0 ? bottom - k + 1 : top; // the first of the rows that come in
    begin_drawing();
    // The rows that come in are blank in the background in effect: the one the first of them
    // ends in (the margin's beyond the screen), in its place.
    const bool colour = m_options.colours != ColourMode::MONOCHROME;
    uint8_t fill = source_row(screen, entering)[m_draw_columns - 1].attribute;
    if (m_columns > m_draw_columns) {
        fill = static_cast<uint8_t>(m_margin_attribute);
    } else if (colour && m_attribute >= 0) {
        // The colours in effect, in their places, where that gives the background wanted.
        const int fore = m_reversed ? m_attribute >> 4 & 0x07 : m_attribute & 0x0F;
        const int back = m_reversed ? m_attribute & 0x0F : m_attribute >> 4 & 0x07;
        if (back == (fill >> 4 & 0x07))
            fill = static_cast<uint8_t>((m_attribute & 0x80) | back << 4 | fore);
    }
    set_attribute(fill, out, true);
    if (!m_region_known || m_region_top != top || m_region_bottom != bottom) {
        out += "\x1b["; // DECSTBM: scroll region rows top..bottom (the cursor goes home)
        append_number(out, m_top + top + 1);
        out += ';';
        append_number(out, m_top + bottom + 1);
        out += 'r';
        m_region_known = true;
        m_region_top = top;
        m_region_bottom = bottom;
        m_at_row = m_at_col = -1;
    }
    if (m_options.linux_console) {
        // No SU or SD there: DL or IL on the region's first row.
        out += "\x1b[";
        append_number(out, m_top + top + 1);
        out += 'H';
        append_csi(out, k, best_k > 0 ? 'M' : 'L');
        m_at_row = m_at_col = -1;
    } else {
        append_csi(out, k, best_k > 0 ? 'S' : 'T'); // SU: rows move up; SD: down; cursor stays
    }
    auto came_in = [&](int row) {
        // A colour terminal shows them blank in the fill's background; a monochrome one
        // may underline or reverse blanks: drawn in full.
        std::fill_n(shown_row(row), m_draw_columns, Cell{' ', fill});
        m_row_hash[row] = row_hash(shown_row(row), m_draw_columns);
        m_row_unknown[row] = !colour;
    };
    if (best_k > 0) {
        for (int row = top; row + k <= bottom; ++row) {
            std::copy_n(shown_row(row + k), m_draw_columns, shown_row(row));
            m_row_hash[row] = m_row_hash[row + k];
            m_row_unknown[row] = m_row_unknown[row + k];
        }
        for (int row = bottom - k + 1; row <= bottom; ++row)
            came_in(row);
    } else {
        for (int row = bottom; row - k >= top; --row) {
            std::copy_n(shown_row(row - k), m_draw_columns, shown_row(row));
            m_row_hash[row] = m_row_hash[row - k];
            m_row_unknown[row] = m_row_unknown[row - k];
        }
        for (int row = top; row < top + k; ++row)
            came_in(row);
    }
}

// The order of the rows of a small frame that sends the fewest bytes, and whether to keep the
// cursor (DECSC) after the first row and take it back (DECRC) at the end, colours with it.
// Moves and colour changes between the rows are most of such a frame (a status field, a ruler
// pointer, a typed character), and the best order depends on where the last frame left the
// cursor and the colours. Each row is drawn once on the side, from its first cell in its first
// colour, for what it costs inside and where it leaves the cursor and the colours; an order
// costs that, the steps between the rows, the step to the cursor at the end and the change to
// the colour of the cell under it, where the next frame most likely draws (typing, the cursor
// line).
bool TerminalOutput::order_rows(const Screen& screen, int* rows, int count) {
    using State = DrawState;
    struct Plan {
        State start, end;
        size_t inside;
        bool empty; // nothing to draw after all (what changed does not show)
    } plans[ORDERED_ROWS];
    const State now = draw_state();
    const bool drawing = m_drawing;
    std::sort(rows, rows + count); // the first order tried, and kept on a tie: top down
    std::string scratch;
    for (int i = 0; i < count; ++i) {
        const int row = rows[i];
        const Cell* cells = source_row(screen, row);
        const int first = first_difference(cells, row);
        const bool empty = first == m_draw_columns;
        const uint8_t attribute = empty ? 0 : cells[first].attribute;
        plans[i].start = {row, empty ? 0 : first, attribute, false};
        plans[i].empty = empty;
        const bool unknown = m_row_unknown[row];
        std::copy_n(shown_row(row), m_draw_columns, m_row_copy.begin());
        enter(plans[i].start);
        scratch.clear();
        render_row(cells, row, scratch);
        plans[i].inside = scratch.size();
        plans[i].end = draw_state();
        std::copy_n(m_row_copy.begin(), m_draw_columns, shown_row(row));
        m_row_unknown[row] = unknown;
    }
    const int shown_cursor_row = cursor_row_shown(screen);
    const bool cursor_on_screen = shown_cursor_row >= 0;
    const int cursor_row = cursor_on_screen ? shown_cursor_row : now.row;
    const int cursor_col = cursor_on_screen ? screen.cursor_col : now.col;
    const uint8_t cursor_attribute =
        cursor_on_screen ? source_row(screen, cursor_row)[cursor_col].attribute : 0;
    // A state is where a row's drawing leaves the terminal (1 + its plan; 0: as it is now), in
    // reverse video or not; a step from a state to a row's first cell or to the cursor (its
    // move and its SGR) is worked out once.
    struct Step {
        size_t cost;
        bool reversed; // the colours are in reverse video after it
        bool known;
    };
    Step steps[ORDERED_ROWS + 1][2][ORDERED_ROWS + 1] = {};
    auto one_colour = [&](int plan) {
        return plans[plan].end.attribute == plans[plan].start.attribute;
    };
    auto step = [&](int from, bool reversed, int to) -> const Step& {
        Step& known = steps[from][reversed][to];
        if (known.known)
            return known;
        State state = from == 0 ? now : plans[from - 1].end;
        if (from > 0 && one_colour(from - 1))
            state.reversed = reversed;
        const State target =
            to < count ? plans[to].start : State{cursor_row, cursor_col, cursor_attribute, false};
        enter(state);
        known.cost = move_cost(target.row, target.col);
        known.reversed = state.reversed;
        if (target.attribute != state.attribute || state.attribute < 0)
            known.cost +=
                attribute_sequence(static_cast<uint8_t>(target.attribute), false, known.reversed)
                    .size();
        known.known = true;
        return known;
    };
    int order[ORDERED_ROWS];
    for (int i = 0; i < count; ++i)
        order[i] = i;
    int best[ORDERED_ROWS];
    size_t best_cost = SIZE_MAX;
    bool best_saves = false;
    do {
        for (int saves = 0; saves <= 1; ++saves) {
            size_t cost = saves ? 4 : 0; // ESC 7 and ESC 8
            int from = 0, kept_from = 0;
            bool reversed = now.reversed, kept_reversed = now.reversed;
            for (int i = 0; i < count; ++i) {
                const int plan = order[i];
                if (!plans[plan].empty) {
                    const Step& next = step(from, reversed, plan);
                    cost += next.cost + plans[plan].inside;
                    reversed = one_colour(plan) ? next.reversed : plans[plan].end.reversed;
                    from = plan + 1;
                }
                if (saves && i == 0) {
                    kept_from = from;
                    kept_reversed = reversed;
                }
            }
            if (saves) {
                from = kept_from;
                reversed = kept_reversed;
            }
            cost += step(from, reversed, count).cost;
            if (cost < best_cost) {
                best_cost = cost;
                best_saves = saves != 0;
                std::copy(order, order + count, best);
            }
        }
    } while (std::next_permutation(order, order + count));
    enter(now);
    m_drawing = drawing;
    int sorted[ORDERED_ROWS];
    std::copy(rows, rows + count, sorted);
    for (int i = 0; i < count; ++i)
        rows[i] = sorted[best[i]];
    return best_saves;
}

TerminalOutput::DrawState TerminalOutput::draw_state() const {
    return {m_at_row, m_at_col, m_attribute, m_reversed};
}

void TerminalOutput::enter(const DrawState& state) {
    m_at_row = state.row;
    m_at_col = state.col;
    m_attribute = state.attribute;
    m_reversed = state.reversed;
}

// DECSC and DECRC: the cursor's place and the colours in effect, kept and given back.
void TerminalOutput::save_cursor(std::string& out) {
    out += SAVE_CURSOR;
    m_kept = draw_state();
}

void TerminalOutput::restore_cursor(std::string& out) {
    out += RESTORE_CURSOR;
    enter(m_kept);
}

void TerminalOutput::render(const Screen& screen, std::string& out) {
    const size_t body_start = out.size();
    bool whole = true; // the whole screen is drawn again

    place_screen(screen);
    if (terminal_too_small()) {
        render_notice(out);
    } else {
        m_drawing = false;
        whole = !m_valid;
        if (!m_valid) {
            out += "\x1b[?25l"; // hide cursor
            if (!m_region_known || m_region_top >= 0)
                out += "\x1b[r"; // scroll region: the whole screen
            m_region_known = true;
            m_region_top = m_region_bottom = -1;
            m_attribute = -1; // SGR 0 gives the terminal's colours, which are no PC attribute
            m_reversed = false;
            if (m_margin_attribute >= 0 && has_margin())
                set_attribute(static_cast<uint8_t>(m_margin_attribute), out); // clears in it
            else
                out += "\x1b[0m";
            out += "\x1b[H\x1b[2J"; // home, clear
            m_cursor_visible = false;
            // Home is the screen's first cell only when the screen stands at the top left.
            m_at_row = m_at_col = m_top == 0 && m_left == 0 ? 0 : -1;
            m_drawing = true;
        }
        const size_t drawing_start = out.size();
        uint64_t hash[Screen::MAX_ROWS];
        for (int row = 0; row < m_draw_rows; ++row)
            hash[row] = row_hash(source_row(screen, row), m_draw_columns);
        if (m_valid && can_move_cells())
            scroll_rows(screen, hash, out);
        int rows[Screen::MAX_ROWS];
        int count = 0;
        for (int row = 0; row < m_draw_rows; ++row)
            if (!m_valid || m_row_unknown[row] || hash[row] != m_row_hash[row])
                rows[count++] = row;
        const bool saves =
            m_valid && count > 1 && count <= ORDERED_ROWS && order_rows(screen, rows, count);
        // A frame of a few more rows draws next the row that is cheapest to start from where
        // the last one ended (the cursor move and the colour change to its first cell); a
        // larger one goes from the top down.
        constexpr int FEW_ROWS = 8;
        const bool nearest_first = m_valid && count > ORDERED_ROWS && count <= FEW_ROWS;
        for (int i = 0; i < count; ++i) {
            if (nearest_first) {
                int best = i;
                size_t best_cost = SIZE_MAX;
                for (int j = i; j < count; ++j) {
                    const Cell* cells = source_row(screen, rows[j]);
                    const int first = first_difference(cells, rows[j]);
                    const size_t cost =
                        first == m_draw_columns
                            ? 0
                            : move_cost(rows[j], first) + attribute_cost(cells[first].attribute);
                    if (cost < best_cost) {
                        best_cost = cost;
                        best = j;
                    }
                }
                std::swap(rows[i], rows[best]);
            }
            render_row(source_row(screen, rows[i]), rows[i], out);
            m_row_hash[rows[i]] = hash[rows[i]];
            if (saves && i == 0)
                save_cursor(out);
        }
        if (saves)
            restore_cursor(out);
        // The cursor is hidden while a large frame is drawn, so that it is not seen running
        // over the screen where the terminal shows the frame in parts; a frame that fits in
        // one read of the terminal is shown whole. A synchronized frame is shown at once.
        if (m_cursor_visible && !m_synchronized && out.size() - drawing_start > LARGE_FRAME) {
            out.insert(drawing_start, "\x1b[?25l"); // hide cursor
            m_cursor_visible = false;
        }
        const bool drew = m_drawing;
        m_valid = true;
        m_notice_shown = false;
        if (drew || screen.cursor_row != m_cursor_row || screen.cursor_col != m_cursor_col ||
            !m_cursor_visible || cursor_style_of_shape(screen.cursor_shape) != m_cursor_style)
            place_cursor(screen, out);
    }

    if (out.size() == body_start)
        return; // nothing changed: send nothing at all
    // A whole screen or a large frame is shown at once where the terminal can do that; a
    // small one reaches it in one read and needs no brackets.
    if (m_synchronized && (whole || out.size() - body_start > LARGE_FRAME)) {
        out.insert(body_start, "\x1b[?2026h"); // begin synchronized update
        out += "\x1b[?2026l";                  // end synchronized update
    }
}

std::string TerminalOutput::start_sequence() const {
    std::string out;
    if (m_options.linux_console)
        out += "\x1b[H\x1b[2J"; // no alternate screen there: home and clear
    else
        out += "\x1b[?1049h"; // alternate screen (saves the cursor, clears)
    out += "\x1b[?25l";       // hide cursor
    out += "\x1b[?7l";        // autowrap off, so the last cell cannot scroll
    out += "\x1b=";           // application keypad: keypad keys say they are keypad keys
    out += "\x1b[?1036h";     // Alt sends ESC + key rather than setting bit 7
    out += "\x1b[?2004h";     // bracketed paste
    return out;
}

std::string TerminalOutput::restore_sequence(bool kitty_flags_pushed) const {
    // End any synchronized update; plain colours; scroll region: the whole screen.
    std::string out = "\x1b[?2026l\x1b[0m\x1b[r";
    if (kitty_flags_pushed)
        out += "\x1b[<u"; // pop the keyboard flags we pushed
    out += "\x1b[>4m";    // modifyOtherKeys back to the terminal's setting
    out += "\x1b[?2004l"; // bracketed paste off
    if (m_saved_meta_sends_escape == 1 || m_saved_meta_sends_escape == 2)
        out += m_saved_meta_sends_escape == 1 ? "\x1b[?1036h" : "\x1b[?1036l"; // Alt as it was
    out += "\x1b>";                                                            // numeric keypad
    out += "\x1b[?1l";                                                         // normal cursor keys
    out += "\x1b[?7h";                                                         // autowrap on
    if (m_options.linux_console) {
        out += "\x1b[?0c"; // Linux: default cursor shape
    } else if (m_saved_cursor_style >= 0) {
        out += "\x1b["; // DECSCUSR: the style the terminal said it had
        append_number(out, m_saved_cursor_style);
        out += " q";
    }
    out += "\x1b[?25h"; // show cursor
    if (m_options.linux_console)
        out += "\x1b[0m\x1b[H\x1b[2J";
    else
        out += "\x1b[?1049l"; // primary screen back, cursor restored
    return out;
}
