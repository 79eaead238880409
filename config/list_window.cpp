// The scrolling selection list.
#include "config/list_window.hpp"

#include "config/screen_keys.hpp"
#include "config/video_state.hpp"
#include "platform/plain_key.hpp"
#include "platform/video.hpp"

#include <algorithm>

// Keeps a list's place as the current entry and the bar's line, whose difference is the first
// entry shown; the moves here never let it fall below zero. run_list draws, reads a key and either
// returns it or passes it to move_in_list, then draws again.
bool move_in_list(ListWindow& list, int key) {
    int& l = list.cursor_line;
    int& i = list.current;
    const int v = list.visible;
    const int n = list.count;
    switch (key) {
    case screen_key::UP:
        if (i > 0) {
            --i;
            if (l > 0)
                --l;
        }
        return true;
    case screen_key::DOWN:
        if (i < n - 1) {
            ++i;
            if (l < v - 1)
                ++l;
        } else if (l > 0) {
            --l; // the last entry rises by one line and stays selected
        }
        return true;
    case screen_key::PGUP:
        i = i > v - 1 ? std::max(i - v, l) : l;
        return true;
    case screen_key::PGDN:
        if (i + v < n)
            i += v;
        else if (i + v - l < n)
            i = n - 1;
        return true;
    default:
        return false;
    }
}

void draw_list(const ListWindow& list, ListLine draw_line) {
    for (int line = 0; line < list.visible; ++line) {
        int entry = list.first_shown() + line;
        bool bar = line == list.cursor_line;
        uint8_t attr = bar ? video_state.highlight : PLAIN_ATTRIBUTE;
        if (entry >= 0 && entry < list.count) {
            draw_line(list, entry, line, attr);
        } else {
            set_cell_attributes(list.screen_col(), list.screen_row(line), list.bar_width,
                                PLAIN_ATTRIBUTE);
            for (int col = 0; col < list.bar_width; ++col)
                put_char(' ', list.screen_col() + col, list.screen_row(line), PLAIN_ATTRIBUTE);
        }
    }
}

int run_list(ListWindow& list, ListLine draw_line, const int* exits) {
    for (;;) {
        draw_list(list, draw_line);
        int key = read_key();
        // Exit keys are tested before moves, so a move key listed in exits would return instead of
        // moving.
        for (const int* exit = exits; *exit != 0; ++exit)
            if (key == *exit)
                return key;
        move_in_list(list, key);
    }
}
