// The mode toggles: editor-wide switches, each with its status-line readout.
#include "editor/edit/mode_toggles.hpp"

#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/edit/edit_steps.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/screen/window_geometry.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

namespace {
// Any value but 0 counts as on.
void flip(int16_t& mode) {
    mode = mode == 0 ? 1 : 0;
}

int16_t flip_with_readout(int16_t& mode, void (*readout)()) {
    flip(mode);
    readout();
    return 0;
}

} // namespace

int16_t ToggleOverWrite(WindowInfo*) {
    flip(mode_settings.InsertMode);
    show_insert();
    set_cursor_shape(mode_settings.InsertMode ? display_info.insert_cursor
                                              : display_info.overwrite_cursor);
    return 0;
}

int16_t ToggleSmartTabs(WindowInfo*) {
    return flip_with_readout(mode_settings.SmartTabMode, show_tab_modes);
}

int16_t ToggleIndent(WindowInfo*) {
    return flip_with_readout(mode_settings.IndentMode, show_indent);
}

int16_t ToggleWordWrap(WindowInfo*) {
    int16_t& mode = mode_settings.WordWrapMode;
    mode = mode >= 0 && mode < 2 ? static_cast<int16_t>(mode + 1) : int16_t{0};
    show_wrap();
    return 0;
}

int16_t ToggleCRLF(WindowInfo* window) {
    if (window == nullptr)
        return 0;
    FileInfo* file = window->file;
    file->eol_mode = file->eol_mode >= EOL_CRLF && file->eol_mode < EOL_BINARY
                         ? static_cast<int16_t>(file->eol_mode + 1)
                         : int16_t{EOL_CRLF};
    // The header shows the line end, and byte offsets instead of line numbers when binary.
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == file && w->visible)
            paint_header(w);
    return 0;
}

int16_t ToggleTrailing(WindowInfo*) {
    return flip_with_readout(mode_settings.TrimTrailingBlanks, show_trailing);
}

int16_t ToggleZ(WindowInfo*) {
    return flip_with_readout(mode_settings.ControlZ, show_control_z);
}

int16_t ToggleEol(WindowInfo*) {
    flip(mode_settings.DisplayEndOfLine);
    repaint_every_file();
    return 0;
}

int16_t ToggleSync(WindowInfo*) {
    return flip_with_readout(mode_settings.SyncMode, show_sync);
}

int16_t ToggleRuler(WindowInfo*) {
    flip(mode_settings.Ruler);
    const bool on = mode_settings.Ruler != 0;
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next) {
        if (on) {
            if (w->bottom_row > w->top_row) {
                // The cursor row stays a text row below the new ruler row.
                if (!w->ruler && w->cursor_row == w->top_row && w->cursor_row < w->bottom_row)
                    ++w->cursor_row;
                w->ruler = 1;
            } else {
                w->ruler = 0;
            }
        } else {
            // With line 1 on the first text row the view moves up one row with it.
            if (w->ruler && w->cursor_row - first_text_row(w) + 1 == w->line_number &&
                w->cursor_row > w->top_row)
                --w->cursor_row;
            w->ruler = 0;
        }
        build_ruler(w);
        set_page_lines(w);
        paint_whole_window(w);
    }
    return 0;
}

int16_t ToggleTabInflate(WindowInfo* window) {
    // The loaded line is expanded under the old mode: it is compressed and stored under it.
    if (window != nullptr && write_back(window) != 0)
        return -1;
    flip(mode_settings.InflateTabs);
    repaint_every_file();
    show_tab_modes();
    return 0;
}
