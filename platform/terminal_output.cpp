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

uint64_t row_hash(const Cell* row) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a offset basis
    for (int col = 0; col < Screen::COLUMNS; ++col) {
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

constexpr char NOTICE[] = "The terminal is smaller than 80 x 25: please enlarge it.";
constexpr char NOTICE_KEYS[] = "Keys are ignored until then (except the break key).";

} // namespace

TerminalOutput::TerminalOutput(OutputOptions options) : m_options(options) {}

void TerminalOutput::set_terminal_size(int rows, int columns) {
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    invalidate();
}

void TerminalOutput::set_margin_attribute(uint8_t attribute) {
    if (attribute == m_margin_attribute)
        return;
    m_margin_attribute = attribute;
    if (m_rows > Screen::ROWS || m_columns > Screen::COLUMNS)
        invalidate();
}

bool TerminalOutput::terminal_too_small() const {
    return m_rows < Screen::ROWS || m_columns < Screen::COLUMNS;
}

void TerminalOutput::invalidate() {
    m_valid = false;
    m_notice_shown = false;
    m_at_row = m_at_col = -1;
    m_attribute = -1;
    m_cursor_visible = false;
    m_cursor_style = -1;
}

void TerminalOutput::move_to(int row, int col, std::string& out) {
    if (row == m_at_row && col == m_at_col)
        return;
    out += "\x1b["; // CUP: cursor to row;col, 1-based
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
    m_at_row = row;
    m_at_col = col;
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
    size_t width = m_columns > 0 ? static_cast<size_t>(m_columns) : 0;
    out.append(NOTICE, std::min(width, sizeof NOTICE - 1));
    if (m_rows > 1) {
        out += "\x1b[2;1H";
        out.append(NOTICE_KEYS, std::min(width, sizeof NOTICE_KEYS - 1));
    }
    m_notice_shown = true;
    m_valid = false;
    m_attribute = -1;
    m_at_row = m_at_col = -1;
    m_cursor_visible = false;
}

void TerminalOutput::place_cursor(const Screen& screen, std::string& out) {
    int style = cursor_style_of_shape(screen.cursor_shape);
    bool visible = style != 0 && screen.cursor_row >= 0 && screen.cursor_row < Screen::ROWS &&
                   screen.cursor_col >= 0 && screen.cursor_col < Screen::COLUMNS;
    if (!visible) {
        if (m_cursor_visible)
            out += "\x1b[?25l"; // hide cursor
        m_cursor_visible = false;
        return;
    }
    move_to(screen.cursor_row, screen.cursor_col, out);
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

void TerminalOutput::render(const Screen& screen, std::string& out) {
    size_t frame_start = out.size();
    if (m_synchronized)
        out += "\x1b[?2026h"; // begin synchronized update
    size_t body_start = out.size();

    if (terminal_too_small()) {
        render_notice(out);
    } else {
        bool drew = false;
        if (!m_valid) {
            out += "\x1b[?25l"; // hide cursor
            m_attribute = -1;   // SGR 0 gives the terminal's colours, which are no PC attribute
            if (m_margin_attribute >= 0 && (m_rows > Screen::ROWS || m_columns > Screen::COLUMNS))
                set_attribute(static_cast<uint8_t>(m_margin_attribute), out); // clears in it
            else
                out += "\x1b[0m";
            out += "\x1b[H\x1b[2J"; // home, clear
            m_cursor_visible = false;
            m_at_row = m_at_col = 0;
            drew = true;
        }
        for (int row = 0; row < Screen::ROWS; ++row) {
            const Cell* cells = screen.cells[row];
            uint64_t hash = row_hash(cells);
            if (m_valid && hash == m_row_hash[row])
                continue;
            for (int col = 0; col < Screen::COLUMNS; ++col) {
                if (m_valid && cells[col] == m_shown[row][col])
                    continue;
                if (!drew) {
                    if (m_cursor_visible)
                        out += "\x1b[?25l"; // hide cursor while drawing
                    m_cursor_visible = false;
                    drew = true;
                }
                move_to(row, col, out);
                set_attribute(cells[col].attribute, out);
                put_glyph(cells[col].character, cells[col].attribute, out);
                m_shown[row][col] = cells[col];
                // Autowrap is off: a glyph in the last column leaves the cursor there.
                if (col + 1 < Screen::COLUMNS)
                    m_at_col = col + 1;
                else
                    m_at_row = m_at_col = -1;
            }
            m_row_hash[row] = hash;
        }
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
