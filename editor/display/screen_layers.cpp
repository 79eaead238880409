// The layers over the windows and the row message, painted again with the screen.
#include "editor/display/screen_layers.hpp"

#include "editor/display/video.hpp"
#include "editor/state/display_info.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Layers nest a few deep (a warning in a prompt in the directory list); one beyond the stack
// is simply not painted again.
constexpr int MOST_LAYERS = 16;
ScreenLayer* layers[MOST_LAYERS];
int layer_count = 0;

constexpr int MESSAGE_SIZE = 512;
struct RowMessage {
    bool shown = false;
    char text[MESSAGE_SIZE] = {};
    int row = 0;       // where it shows now
    int noted_row = 0; // where its writer put it, and will give the row back
    uint8_t attr = 0;
    int depth = 0; // the layers standing when it was written
};
RowMessage message;

RowMoves moves{};
bool moving = false;

void (*repaint_screen)() = nullptr;

// As show_text wrote it: the text from column 0, cut at the row's end, the rest of the row
// in its colour, the cursor after it.
void paint_row_message() {
    message.row = relocated_row(message.row);
    const int cells = put_name_text(message.text, message.row, 0, message.attr);
    int length = names_utf8() ? cells
                              : std::min<int>(static_cast<int>(std::strlen(message.text)),
                                              display_info.screen_columns);
    clear_to_end(length, message.row, message.attr);
    set_cursor(std::min(length, last_column()), message.row);
}
} // namespace

ScreenLayer::ScreenLayer() {
    if (layer_count < MOST_LAYERS)
        layers[layer_count] = this;
    ++layer_count;
}

ScreenLayer::~ScreenLayer() {
    --layer_count;
    if (message.shown && message.depth > layer_count)
        message.shown = false; // written inside this layer, it goes with it
}

void redraw_layers() {
    const int count = std::min(layer_count, MOST_LAYERS);
    for (int i = 0; i < count; ++i) {
        if (message.shown && message.depth == i)
            paint_row_message();
        layers[i]->redraw();
    }
    if (message.shown && message.depth >= count)
        paint_row_message();
}

void note_row_message(const char* text, int row, uint8_t attr) {
    message.shown = true;
    std::strncpy(message.text, text, MESSAGE_SIZE - 1);
    message.text[MESSAGE_SIZE - 1] = '\0';
    message.row = row;
    message.noted_row = row;
    message.attr = attr;
    message.depth = layer_count;
}

bool row_message_shown() {
    if (!message.shown)
        return false;
    const Screen& screen = video_memory();
    if (message.row < 0 || message.row >= screen.rows())
        return false;
    const int length = std::min<int>(static_cast<int>(std::strlen(message.text)), screen.cols());
    for (int col = 0; col < length; ++col)
        if (screen.cells[message.row][col].character != static_cast<uint8_t>(message.text[col]))
            return false;
    return true;
}

void forget_row_message() {
    message.shown = false;
}

void set_row_moves(const RowMoves& row_moves) {
    moves = row_moves;
    moving = true;
}

void clear_row_moves() {
    moving = false;
}

int relocated_row(int row) {
    if (!moving)
        return row;
    if (row == moves.old_bottom)
        return moves.new_bottom;
    if (row == moves.old_last)
        return moves.new_last;
    if (row == moves.old_last + 1)
        return moves.new_last + 1; // the status line
    int moved = moves.old_rows > 0 ? row * moves.new_rows / moves.old_rows : row;
    return std::clamp(moved, 0, moves.new_last);
}

void set_full_repaint(void (*repaint)()) {
    repaint_screen = repaint;
}

void full_repaint() {
    if (repaint_screen != nullptr)
        repaint_screen();
}

void repaint_if_requested() {
    Screen& screen = video_memory();
    if (!screen.repaint_requested)
        return;
    // The row given back held the row message, if it stood there: it is over.
    if (message.shown && message.noted_row == screen.stale_row)
        message.shown = false;
    screen.stale_row = -1;
    full_repaint();
}
