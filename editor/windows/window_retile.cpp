// Fitting the windows to a screen that changed size: boundaries scaled, windows that cannot
// keep a text row hidden, cursors kept on their lines.
#include "editor/windows/window_retile.hpp"

#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/diff_definition.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <algorithm>
#include <vector>

namespace {
constexpr int MIN_TILE_ROWS = 2; // the header and one text row

// A visible window's share of the screen, edges exclusive: rows from its header to one past
// its last text row, columns from its first to one past its divider (or the screen's edge).
struct Tile {
    WindowInfo* window;
    int top, bottom, left, right;
    bool divider; // its last column is the divider right of its text
};

// Within one axis: a tile needs its far edge at least `need` past its near one.
struct Span {
    int near, far, need; // indices into the axis's boundaries
};

// The new place of each boundary of one axis (old values, sorted, from 0 to old_n): the old
// one scaled and rounded, then moved as little as the spans need. False when the new length
// cannot hold every span.
bool place_boundaries(const std::vector<int>& values, int old_n, int new_n,
                      const std::vector<Span>& spans, std::vector<int>& placed) {
    const int last = static_cast<int>(values.size()) - 1;
    // lo: the least place the spans from 0 leave; hi: the most that the spans to the end allow.
    std::vector<int> lo(values.size(), 0), hi(values.size(), new_n);
    for (int j = 1; j <= last; ++j)
        for (const Span& s : spans)
            if (s.far == j)
                lo[j] = std::max(lo[j], lo[s.near] + s.need);
    if (lo[last] > new_n)
        return false;
    for (int i = last - 1; i >= 0; --i)
        for (const Span& s : spans)
            if (s.near == i)
                hi[i] = std::min(hi[i], hi[s.far] - s.need);
    placed.assign(values.size(), 0);
    for (int j = 1; j <= last; ++j) {
        int want = static_cast<int>((2LL * values[j] * new_n + old_n) / (2LL * old_n));
        int low = lo[j];
        for (const Span& s : spans)
            if (s.far == j)
                low = std::max(low, placed[s.near] + s.need);
        placed[j] = std::clamp(want, low, hi[j]);
    }
    return true;
}

int index_of(const std::vector<int>& values, int value) {
    return static_cast<int>(std::lower_bound(values.begin(), values.end(), value) - values.begin());
}

std::vector<int> boundaries(const std::vector<Tile>& tiles, bool rows) {
    std::vector<int> values;
    for (const Tile& t : tiles) {
        values.push_back(rows ? t.top : t.left);
        values.push_back(rows ? t.bottom : t.right);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Places one axis of every tile; false when they do not fit.
bool fit_axis(std::vector<Tile>& tiles, bool rows, int old_n, int new_n) {
    std::vector<int> values = boundaries(tiles, rows);
    std::vector<Span> spans;
    for (const Tile& t : tiles) {
        int near = index_of(values, rows ? t.top : t.left);
        int far = index_of(values, rows ? t.bottom : t.right);
        bool whole = near == 0 && far == static_cast<int>(values.size()) - 1;
        int need = rows ? MIN_TILE_ROWS : whole ? 1 : MIN_RETILED_WIDTH + (t.divider ? 1 : 0);
        spans.push_back({near, far, need});
    }
    std::vector<int> placed;
    if (!place_boundaries(values, old_n, new_n, spans, placed))
        return false;
    for (size_t i = 0; i < tiles.size(); ++i) {
        int& near = rows ? tiles[i].top : tiles[i].left;
        int& far = rows ? tiles[i].bottom : tiles[i].right;
        near = placed[spans[i].near];
        far = placed[spans[i].far];
    }
    return true;
}

enum Side { ABOVE, BELOW, RIGHT, LEFT };

bool neighbours(const Tile& t, const Tile& n, Side side) {
    switch (side) {
    case ABOVE:
        return n.left == t.left && n.right == t.right && n.bottom == t.top;
    case BELOW:
        return n.left == t.left && n.right == t.right && n.top == t.bottom;
    case RIGHT:
        return n.top == t.top && n.bottom == t.bottom && n.left == t.right;
    case LEFT:
        return n.top == t.top && n.bottom == t.bottom && n.right == t.left;
    }
    return false;
}

// Hides the window that gives way, its area going to a neighbour as when it is closed: the
// smallest along the axis that does not fit (the latest in the list of those), preferring
// one with a neighbour along that axis. False when no window but the current one could go.
bool hide_one(std::vector<Tile>& tiles, bool rows, const WindowInfo* current) {
    int best = -1, best_neighbour = -1;
    bool best_along = false;
    int best_size = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        if (t.window == current)
            continue;
        // The first neighbour in the order a close looks for one, along the axis if any.
        int found = -1;
        bool along = false;
        for (bool want_along : {true, false}) {
            for (Side side : {ABOVE, BELOW, RIGHT, LEFT}) {
                if (found >= 0 || want_along != (rows == (side == ABOVE || side == BELOW)))
                    continue;
                for (size_t j = 0; j < tiles.size() && found < 0; ++j)
                    if (j != i && neighbours(t, tiles[j], side))
                        found = static_cast<int>(j);
                along = want_along;
            }
        }
        if (found < 0)
            continue;
        int size = rows ? t.bottom - t.top : t.right - t.left;
        if (best < 0 || (along && !best_along) || (along == best_along && size <= best_size)) {
            best = static_cast<int>(i);
            best_neighbour = found;
            best_along = along;
            best_size = size;
        }
    }
    if (best < 0)
        return false;
    Tile& gone = tiles[best];
    Tile& heir = tiles[best_neighbour];
    if (gone.right > heir.right)
        heir.divider = gone.divider;
    heir.top = std::min(heir.top, gone.top);
    heir.bottom = std::max(heir.bottom, gone.bottom);
    heir.left = std::min(heir.left, gone.left);
    heir.right = std::max(heir.right, gone.right);
    gone.window->visible = 0;
    tiles.erase(tiles.begin() + best);
    return true;
}

// Where a window's cursor stood in its area before a resize moved it: a window made smaller
// and then larger again shows what it showed, as long as its cursor did not move meanwhile.
struct Wanted {
    const WindowInfo* window;
    const LineNode* line;
    int32_t line_number;
    int16_t line_col;
    int row_distance; // below the first text row
    int first_col;
};
std::vector<Wanted> wanted_places;

Wanted wanted_place(const WindowInfo* w) {
    for (const Wanted& p : wanted_places)
        if (p.window == w && p.line == w->current_line && p.line_number == w->line_number &&
            p.line_col == w->line_col)
            return p;
    return {w,
            w->current_line,
            w->line_number,
            w->line_col,
            w->cursor_row - first_text_row(w),
            w->first_col};
}

// The window's new area, its cursor on its line and column, as far down and across as it
// was (or as it was before the resizes since it last moved) where the area allows.
void give_area(WindowInfo* w, int top_row, int bottom_row, int start_col, int end_col,
               std::vector<Wanted>& places) {
    const Wanted want = wanted_place(w);
    set_area(w, top_row, bottom_row, start_col, end_col);
    w->ruler = mode_settings.Ruler != 0 ? 1 : 0;
    fit_ruler(w);
    place_cursor_row(w, want.row_distance);
    w->first_col = static_cast<int16_t>(want.first_col);
    place_cursor_col(w, w->line_col - want.first_col);
    set_page_lines(w);
    build_ruler(w);
    if (w->cursor_row - first_text_row(w) != want.row_distance || w->first_col != want.first_col)
        places.push_back(want);
}
} // namespace

void retile_windows(int old_text_rows, int old_columns) {
    EditorStatus& es = editor_status;
    const int new_rows = display_info.last_row + 1;
    const int new_columns = display_info.screen_columns;
    std::vector<Tile> tiles;
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next) {
        if (!w->visible)
            continue;
        bool divider = w->end_col < old_columns - 1;
        tiles.push_back({w, w->top_row - 1, w->bottom_row + 1, w->start_col,
                         w->end_col + 1 + (divider ? 1 : 0), divider});
    }
    if (!tiles.empty()) {
        for (;;) {
            std::vector<Tile> fitted = tiles;
            bool rows_fit = fit_axis(fitted, true, old_text_rows, new_rows);
            if (rows_fit && fit_axis(fitted, false, old_columns, new_columns)) {
                tiles = fitted;
                break;
            }
            if (!hide_one(tiles, !rows_fit, es.current_window)) {
                // No layout this odd gives way: the current window takes the whole area.
                WindowInfo* keep =
                    es.current_window != nullptr ? es.current_window : tiles.front().window;
                const Tile kept = {keep, 0, new_rows, 0, new_columns, false};
                for (const Tile& t : tiles)
                    t.window->visible = t.window == keep ? 1 : 0;
                tiles.assign(1, kept);
                break;
            }
        }
    }
    std::vector<Wanted> places;
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next) {
        if (!w->visible) {
            forget_diff_window(w);
            give_area(w, 1, display_info.last_row, 0, last_column(), places);
        }
    }
    for (const Tile& t : tiles)
        give_area(t.window, t.top + 1, t.bottom - 1, t.left,
                  t.right - 1 - (t.divider || t.right < new_columns ? 1 : 0), places);
    wanted_places.swap(places);
}
