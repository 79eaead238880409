// Terminal output: the bytes that make a terminal show video memory, sent as differences.
#pragma once

#include "platform/screen.hpp"

#include <cstdint>
#include <string>
#include <vector>

enum class ColourMode {
    MONOCHROME, // attributes read the way a monochrome adapter shows them
    SIXTEEN,    // the terminal's own 16-colour palette
    TRUECOLOR,  // the exact VGA colours
};

struct OutputOptions {
    ColourMode colours = ColourMode::SIXTEEN;
    bool utf8 = true;           // false: ASCII stand-ins; '?' beyond code page 437
    bool linux_console = false; // its own cursor-shape sequence, no alternate screen
};

// Keeps a copy of what the terminal shows and encodes only what changed since.
// Invariant: m_shown and m_row_hash describe the terminal's screen whenever m_valid is set.
class TerminalOutput {
public:
    explicit TerminalOutput(OutputOptions options);

    // Large frames are bracketed for atomic display once the terminal said it can do that.
    void set_synchronized_update(bool on) { m_synchronized = on; }
    // The terminal's size. A screen smaller than the terminal is drawn at its top left, or in
    // its middle once centred, and the rest is cleared; one larger is cut at the terminal's
    // edges. Below the smallest size frames show a notice instead of the screen: by default
    // that is the size of the screen itself, so that nothing of it is cut.
    void set_terminal_size(int rows, int columns);
    void set_minimum_size(int rows, int columns);
    bool terminal_too_small() const;
    void set_centred(bool on);
    // On a terminal one row shorter than the screen, the last row is drawn over the row
    // above it whenever that row is blank and the last is not (a message at the bottom of a
    // screen laid out for 25 rows stays readable on 24).
    void set_fold_last_row(bool on) { m_fold_last_row = on; }
    // Forgets what the terminal shows, so the next frame repaints everything.
    void invalidate();

    // Appends to `out` the bytes that bring the terminal from the last frame to `screen`;
    // appends nothing when nothing changed.
    void render(const Screen& screen, std::string& out);

    bool linux_console() const { return m_options.linux_console; }
    // A terminal larger than the screen shows the rest in this attribute's background. Cells
    // are moved sideways and rows up and down only where nothing beyond the screen can be
    // disturbed: on a terminal as wide as the screen, or once this is known, so that what a
    // move disturbs there can be painted again.
    void set_margin_attribute(uint8_t attribute);
    // What the terminal had before, as it answered at start-up, to give back at exit:
    // the DECSCUSR style (-1 unknown) and the DECRPM status of mode 1036 (1 set, 2 reset,
    // anything else unknown). Nothing is sent for what is unknown.
    void set_saved_cursor_style(int style) { m_saved_cursor_style = style; }
    void set_saved_meta_sends_escape(int status) { m_saved_meta_sends_escape = status; }

    // Sent once when the console takes the terminal over.
    std::string start_sequence() const;
    // Gives the terminal back: colours, modes, cursor style, primary screen.
    std::string restore_sequence(bool kitty_flags_pushed) const;

private:
    // Where the terminal's cursor is and the colours in effect.
    struct DrawState {
        int row, col, attribute;
        bool reversed;
    };
    DrawState draw_state() const;
    void enter(const DrawState& state);
    void place_screen(const Screen& screen);
    const Cell* source_row(const Screen& screen, int row) const;
    bool has_margin() const;
    void render_notice(std::string& out);
    // A frame larger than this may reach the terminal in parts: the cursor is hidden while it
    // is drawn, or it is bracketed for synchronized update.
    static constexpr size_t LARGE_FRAME = 512;
    // Frames of at most this many rows to draw are drawn in the order that sends the least.
    static constexpr int ORDERED_ROWS = 4;
    bool order_rows(const Screen& screen, int* rows, int count);
    void save_cursor(std::string& out);
    void restore_cursor(std::string& out);
    void render_row(const Cell* cells, int row, std::string& out);
    bool differs(const Cell* cells, int row, int col) const;
    void mark_changes(const Cell* cells, int row);
    int first_difference(const Cell* cells, int row);
    bool shift_row(const Cell* cells, int row, int first, int last, std::string& out);
    void scroll_rows(const Screen& screen, const uint64_t* hash, std::string& out);
    bool can_move_cells() const;
    void erase_beyond(int row, int terminal_col, int count, std::string& out);
    void begin_drawing();
    bool rows_in_reach(int from, int to) const;
    bool line_feeds_move(int row, int n) const;
    void append_move(int row, int col, std::string& out) const;
    int cursor_row_shown(const Screen& screen) const;
    Cell* shown_row(int row) {
        return &m_shown[static_cast<size_t>(row) * static_cast<size_t>(m_draw_columns)];
    }
    void move_to(int row, int col, std::string& out);
    size_t move_cost(int row, int col) const;
    std::string colour_change(uint8_t attribute, bool reversed) const;
    std::string attribute_sequence(uint8_t attribute, bool plain, bool& reversed) const;
    void set_attribute(uint8_t attribute, std::string& out, bool plain = false);
    size_t attribute_cost(uint8_t attribute) const;
    int cell_span(const Cell* cells, int col) const;
    int put_glyph(const Cell* cells, int col, std::string& out) const;
    void place_cursor(const Screen& screen, std::string& out);

    OutputOptions m_options;
    bool m_synchronized = false;
    int m_rows = Screen::CLASSIC_ROWS; // the terminal's
    int m_columns = Screen::CLASSIC_COLUMNS;
    int m_minimum_rows = 0; // 0: the screen's own size
    int m_minimum_columns = 0;
    bool m_centred = false;
    bool m_fold_last_row = false;

    // The screen last drawn and where it stands: its cell (0, 0) is the terminal's cell
    // (m_top, m_left); m_draw_rows x m_draw_columns of it show. Every position below is the
    // screen's, the terminal's only where it says so.
    int m_screen_rows = 0;
    int m_screen_columns = 0;
    int m_top = 0;
    int m_left = 0;
    int m_draw_rows = 0;
    int m_draw_columns = 0;
    bool m_folded = false; // the last terminal row shows the screen's last row

    bool m_valid = false;
    bool m_notice_shown = false;
    std::vector<Cell> m_shown; // m_draw_rows rows of m_draw_columns cells
    std::vector<uint64_t> m_row_hash;
    std::vector<char> m_row_unknown; // moved in blank: every cell must be drawn
    std::vector<Cell> m_row_copy;    // a row of m_shown, put aside while a frame is planned
    std::vector<char> m_changed;     // the cells of the row being drawn that must be drawn
    bool m_drawing = false;          // this frame draws

    // The terminal's cursor: where the next glyph lands (-1 unknown), whether it shows,
    // and the DECSCUSR style last sent (-1 none).
    int m_at_row = -1;
    int m_at_col = -1;
    bool m_cursor_visible = false;
    int m_cursor_row = -1;
    int m_cursor_col = -1;
    int m_cursor_style = -1;
    int m_attribute = -1;    // attribute whose SGR is in effect, -1 unknown
    bool m_reversed = false; // drawn in reverse video: its colours in each other's places
    // The scroll region (DECSTBM) the terminal has: the screen's rows m_region_top..
    // m_region_bottom, -1 for the whole terminal; unknown until it was set.
    bool m_region_known = false;
    int m_region_top = -1;
    int m_region_bottom = -1;
    DrawState m_kept{-1, -1, -1, false}; // what DECSC kept

    int m_margin_attribute = -1; // -1: the terminal's own colours
    int m_saved_cursor_style = -1;
    int m_saved_meta_sends_escape = 0;
};
