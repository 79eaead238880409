// Terminal output: the bytes that make a terminal show video memory, sent as differences.
#include "platform/terminal_output.hpp"

#include "platform/cp437.hpp"

#include <algorithm>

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

uint64_t row_hash(const Cell* row, int columns) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a offset basis
    for (int col = 0; col < columns; ++col) {
        hash = (hash ^ row[col].character) * 1099511628211ull; // FNV-1a prime
        hash = (hash ^ row[col].attribute) * 1099511628211ull;
    }
    return hash;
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
    m_cursor_visible = false;
    m_cursor_style = -1;
}

namespace {
// The shortest way from (at_row, at_col) to (row, col); at_row -1 when unknown. The
// positions are the screen's, whose cell (0, 0) is the terminal's cell (top, left).
void append_move(int at_row, int at_col, int row, int col, int top, int left, std::string& out) {
    if (col == 0 && left == 0 && row == at_row + 1 && at_row >= 0) {
        out += "\r\n"; // to the start of the next row (never the last: no scrolling)
        return;
    }
    if (at_row == row && at_col >= 0) {
        if (col > at_col && col - at_col <= 9) {
            out += "\x1b["; // CUF: right by n
            if (col - at_col > 1)
                append_number(out, col - at_col);
            out += 'C';
            return;
        }
        out += "\x1b["; // CHA: to column n of this row
        append_number(out, left + col + 1);
        out += 'G';
        return;
    }
    if (at_col == col && at_row >= 0) {
        out += "\x1b["; // VPA: to row n, same column
        append_number(out, top + row + 1);
        out += 'd';
        return;
    }
    out += "\x1b["; // CUP: cursor to row;col, 1-based
    append_number(out, top + row + 1);
    out += ';';
    append_number(out, left + col + 1);
    out += 'H';
}
} // namespace

void TerminalOutput::move_to(int row, int col, std::string& out) {
    if (row == m_at_row && col == m_at_col)
        return;
    append_move(m_at_row, m_at_col, row, col, m_top, m_left, out);
    m_at_row = row;
    m_at_col = col;
}

size_t TerminalOutput::move_cost(int row, int col) const {
    if (row == m_at_row && col == m_at_col)
        return 0;
    std::string sequence;
    append_move(m_at_row, m_at_col, row, col, m_top, m_left, sequence);
    return sequence.size();
}

void TerminalOutput::set_attribute(uint8_t attribute, std::string& out) {
    if (attribute == m_attribute)
        return;
    out += "\x1b[";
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
        // Only the parts that differ from the attribute in effect.
        int changed = attribute ^ m_attribute;
        const char* separator = "";
        if (changed & 0x80) {
            out += (attribute & 0x80) ? "5" : "25"; // blink on / off
            separator = ";";
        }
        if (changed & 0x0F) {
            out += separator;
            append_colour(out, m_options.colours, attribute & 0x0F, false);
            separator = ";";
        }
        if (changed & 0x70) {
            out += separator;
            append_colour(out, m_options.colours, attribute >> 4 & 0x07, true);
        }
    }
    out += 'm';
    m_attribute = attribute;
}

void TerminalOutput::put_glyph(uint8_t character, uint8_t attribute, std::string& out) const {
    if (m_options.colours == ColourMode::MONOCHROME && mono_look(attribute).blank)
        character = ' ';
    if (!m_options.utf8) {
        out += cp437_ascii_stand_in(character);
        return;
    }
    char bytes[4];
    out.append(bytes, encode_utf8(cp437_to_unicode(character), bytes));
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
    m_at_row = m_at_col = -1;
    m_cursor_visible = false;
}

void TerminalOutput::place_cursor(const Screen& screen, std::string& out) {
    int style = cursor_style_of_shape(screen.cursor_shape);
    int row = screen.cursor_row;
    if (m_folded && row == screen.rows() - 1)
        row = m_draw_rows - 1; // on the last row, drawn one row up
    bool visible = style != 0 && row >= 0 && row < m_draw_rows && screen.cursor_col >= 0 &&
                   screen.cursor_col < m_draw_columns;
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

void TerminalOutput::begin_drawing(std::string& out) {
    if (m_drawing)
        return;
    // Hidden while drawing so that it does not run over the screen; a synchronized frame is
    // shown at once, with the cursor already in place.
    if (m_cursor_visible && !m_synchronized) {
        out += "\x1b[?25l"; // hide cursor
        m_cursor_visible = false;
    }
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
    set_attribute(static_cast<uint8_t>(m_margin_attribute), out);
    out += "\x1b["; // ECH: erase n cells in the background colour, the cursor stays
    append_number(out, count);
    out += 'X';
    m_at_row = m_at_col = -1;
}

// A row whose cells moved sideways by a few columns from `first` on (typing or deleting in
// a line): ICH or DCH moves what the terminal shows instead of drawing the cells again.
bool TerminalOutput::shift_row(const Cell* cells, int row, int first, int last, std::string& out) {
    constexpr int MOST = 4;
    Cell* shown = &m_shown[static_cast<size_t>(row) * m_draw_columns];
    const int columns = m_draw_columns;
    const int beyond = m_left + columns; // the terminal's first column right of the screen
    for (int k = 1; k <= MOST && k <= last - first; ++k) {
        bool inserted = true, deleted = true;
        for (int c = first; c + k <= last && (inserted || deleted); ++c) {
            inserted = inserted && cells[c + k] == shown[c];
            deleted = deleted && cells[c] == shown[c + k];
        }
        if (!inserted && !deleted)
            continue;
        begin_drawing(out);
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

void TerminalOutput::render_row(const Cell* cells, int row, std::string& out) {
    Cell* shown = &m_shown[static_cast<size_t>(row) * m_draw_columns];
    const int columns = m_draw_columns;
    const bool all = !m_valid || m_row_unknown[row];
    // In colour a blank shows only its background: one whose foreground or blink changed
    // looks the same (not on a monochrome screen, where blanks can be underlined).
    const bool colour = m_options.colours != ColourMode::MONOCHROME;
    auto differs = [&](int c) {
        if (all)
            return true;
        if (cells[c] == shown[c])
            return false;
        return !(colour && cells[c].character == ' ' && shown[c].character == ' ' &&
                 ((cells[c].attribute ^ shown[c].attribute) & 0x70) == 0);
    };
    int first = 0;
    while (first < columns && !differs(first))
        ++first;
    if (first == columns)
        return;
    int last = columns - 1;
    while (!differs(last))
        --last;
    if (!all && can_move_cells() && last - first >= 8 && shift_row(cells, row, first, last, out)) {
        // The cells the move brought in at the end of the row are drawn too.
        last = columns - 1;
        while (last >= first && !differs(last))
            --last;
        while (first <= last && !differs(first))
            ++first;
        if (first > last)
            return;
    }
    begin_drawing(out);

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
        move_to(row, col, out);
        set_attribute(cells[col].attribute, out);
        put_glyph(cells[col].character, cells[col].attribute, out);
        shown[col] = cells[col];
        // Autowrap is off: a glyph in the terminal's last column leaves the cursor there.
        if (m_left + col + 1 < m_columns)
            m_at_col = col + 1;
        else
            m_at_row = m_at_col = -1;
        // A short run of unchanged cells in the colour in effect is cheaper drawn again
        // than stepped over.
        int next = col + 1;
        while (next <= draw_last && !differs(next))
            ++next;
        if (next > draw_last || next == col + 1)
            continue;
        size_t drawn = 0;
        bool same_colour = true;
        for (int c = col + 1; c < next && same_colour; ++c) {
            same_colour = cells[c].attribute == m_attribute;
            std::string glyph;
            put_glyph(cells[c].character, cells[c].attribute, glyph);
            drawn += glyph.size();
        }
        if (same_colour && drawn <= move_cost(row, next)) {
            for (int c = col + 1; c < next; ++c)
                put_glyph(cells[c].character, cells[c].attribute, out);
            m_at_col = next;
        }
        col = next - 1;
    }
    if (erase) {
        move_to(row, blank_from, out);
        set_attribute(end_cell.attribute, out);
        out += "\x1b["; // ECH: erase n cells in the background colour, the cursor stays
        append_number(out, columns - blank_from);
        out += 'X';
        for (int c = blank_from; c < columns; ++c)
            shown[c] = cells[c];
    }
    m_row_unknown[row] = false;
}

// Rows that moved up or down as a block (the window scrolled) are moved by the terminal:
// DL or IL inside a scroll region, instead of being drawn again.
void TerminalOutput::scroll_rows(const uint64_t* hash, std::string& out) {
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
    begin_drawing(out);
    if (m_columns > m_draw_columns)
        set_attribute(static_cast<uint8_t>(m_margin_attribute), out);
    out += "\x1b["; // DECSTBM: scroll region rows top..bottom (the cursor goes home)
    append_number(out, m_top + top + 1);
    out += ';';
    append_number(out, m_top + bottom + 1);
    out += 'r';
    out += "\x1b["; // CUP to the region's first row
    append_number(out, m_top + top + 1);
    out += "H\x1b[";
    if (k > 1)
        append_number(out, k);
    out += best_k > 0 ? 'M' : 'L'; // DL: rows below move up; IL: rows move down
    out += "\x1b[r";               // scroll region back to the whole screen
    m_at_row = m_at_col = -1;
    const size_t width = static_cast<size_t>(m_draw_columns);
    auto shown_row = [&](int row) { return m_shown.begin() + static_cast<ptrdiff_t>(row * width); };
    if (best_k > 0) {
        for (int row = top; row + k <= bottom; ++row) {
            std::copy(shown_row(row + k), shown_row(row + k + 1), shown_row(row));
            m_row_hash[row] = m_row_hash[row + k];
            m_row_unknown[row] = m_row_unknown[row + k];
        }
        for (int row = bottom - k + 1; row <= bottom; ++row)
            m_row_unknown[row] = true;
    } else {
        for (int row = bottom; row - k >= top; --row) {
            std::copy(shown_row(row - k), shown_row(row - k + 1), shown_row(row));
            m_row_hash[row] = m_row_hash[row - k];
            m_row_unknown[row] = m_row_unknown[row - k];
        }
        for (int row = top; row < top + k; ++row)
            m_row_unknown[row] = true;
    }
}

void TerminalOutput::render(const Screen& screen, std::string& out) {
    size_t frame_start = out.size();
    if (m_synchronized)
        out += "\x1b[?2026h"; // begin synchronized update
    size_t body_start = out.size();

    place_screen(screen);
    if (terminal_too_small()) {
        render_notice(out);
    } else {
        m_drawing = false;
        if (!m_valid) {
            out += "\x1b[?25l"; // hide cursor
            m_attribute = -1;   // SGR 0 gives the terminal's colours, which are no PC attribute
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
        uint64_t hash[Screen::MAX_ROWS];
        for (int row = 0; row < m_draw_rows; ++row)
            hash[row] = row_hash(source_row(screen, row), m_draw_columns);
        if (m_valid && can_move_cells())
            scroll_rows(hash, out);
        for (int row = 0; row < m_draw_rows; ++row) {
            if (m_valid && !m_row_unknown[row] && hash[row] == m_row_hash[row])
                continue;
            render_row(source_row(screen, row), row, out);
            m_row_hash[row] = hash[row];
        }
        const bool drew = m_drawing;
        m_valid = true;
        m_notice_shown = false;
        if (drew || screen.cursor_row != m_cursor_row || screen.cursor_col != m_cursor_col ||
            !m_cursor_visible || cursor_style_of_shape(screen.cursor_shape) != m_cursor_style)
            place_cursor(screen, out);
    }

    if (out.size() == body_start) {
        out.resize(frame_start); // nothing changed: send nothing at all
        return;
    }
    if (m_synchronized)
        out += "\x1b[?2026l"; // end synchronized update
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
    std::string out = "\x1b[?2026l\x1b[0m"; // end any synchronized update, plain colours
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
