// What stands over the windows while the program waits for a key (prompts, questions, the
// help screen, the directory list, the critical-error box), painted again when the screen
// is: after a resize, or when a row saved before one could not be put back.
#pragma once

#include <cstdint>
#include <utility>

// A layer is registered from its construction to its destruction; the layers are painted
// in that order, the oldest first, after the windows. Its redraw paints it at the screen's
// present size: it saves again what it covers (the windows were just painted), and takes its
// rows from relocated_row.
class ScreenLayer {
public:
    ScreenLayer();
    virtual ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;
    virtual void redraw() = 0;
};

template <typename Redraw> class ScreenLayerOf final : public ScreenLayer {
public:
    explicit ScreenLayerOf(Redraw redraw) : m_redraw(std::move(redraw)) {}
    void redraw() override { m_redraw(); }

private:
    Redraw m_redraw;
};

// A layer painted by a function: `auto layer = screen_layer([&] { ... });`.
template <typename Redraw> ScreenLayerOf<Redraw> screen_layer(Redraw redraw) {
    return ScreenLayerOf<Redraw>(std::move(redraw));
}

// Paints every layer again, the oldest first, with the row message (below) among them.
void redraw_layers();

// The last text show_text wrote on a row. A key wait that follows it without a layer of its
// own (a question asked by the caller of show_text) still shows it after a resize: it is
// painted again, over the layers that stood when it was written, while the row showed it
// up to the resize.
void note_row_message(const char* text, int row, uint8_t attr);
// Whether the row message still shows; asked before the screen changes.
bool row_message_shown();
// Forgets the row message (it was shown again, or its row given back).
void forget_row_message();

// Where the rows of the screen before a resize are on the new one, for the layers painted
// after it: the current window's bottom row, the last text row and the status line move to
// theirs, other rows keep their share of the screen. Outside a resize a row stays where it
// is.
struct RowMoves {
    int old_rows, new_rows;
    int old_bottom, new_bottom; // the current window's bottom row (the last text row if none)
    int old_last, new_last;     // the last text row
};
void set_row_moves(const RowMoves& moves);
void clear_row_moves();
int relocated_row(int row);

// The program's way of painting the whole screen again: the windows and the status line
// (or what stands there before the first window), then the layers.
void set_full_repaint(void (*repaint)());
void full_repaint();
// Called before each key is read from the keyboard: paints the whole screen when a stale
// row was not put back (Screen::repaint_requested).
void repaint_if_requested();
