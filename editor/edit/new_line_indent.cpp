// The column at which a new line's text starts, after Rturn or a wrap.
#include "editor/edit/new_line_indent.hpp"

#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/text_measure.hpp"
#include "editor/text/text_model.hpp"

namespace {
// Borrows the characters of a stored line or of the line buffer without copying them, so it holds
// only while those stay unchanged.
struct Text {
    const char* text;
    int length;
};

Text stored_text(const LineNode* line) {
    // A missing line and the end-of-file line both read as null text of length 0, which spares the
    // callers a case of their own.
    if (line == nullptr || is_sentinel(line))
        return {nullptr, 0};
    return {line->text(), line->length()};
}
} // namespace

int16_t indent_for_new_line(LineNode* line, int16_t wrap_mode) {
    const EditorStatus& es = editor_status;
    const bool buffered = es.buffer_loaded == 1;
    if (wrap_mode == 1) {
        Text above = buffered ? Text{es.line_buffer, es.buffer_length}
                              : stored_text(line == nullptr ? nullptr : line->prev());
        // Text of some width above means the new line continues a paragraph; a missing or empty
        // line above starts one.
        bool paragraph_goes_on = above.text != nullptr && display_width(above.text, above.length);
        return paragraph_goes_on ? mode_settings.LeftMargin : mode_settings.ParagraphMargin;
    }
    Text own = buffered ? Text{es.line_buffer, es.buffer_length} : stored_text(line);
    int16_t width = leading_width(own.text, own.length);
    // A blank line has no indentation worth keeping unless there is no line to search upwards
    // from.
    if (!is_blank_text(own.text, own.length) || line == nullptr)
        return width;
    // The nearest line above that is not blank decides: below "    a" and two empty lines the
    // result is 4. If all are blank, the last one visited gives the width.
    for (const LineNode* up = line->prev(); up != nullptr; up = up->prev()) {
        Text t = stored_text(up);
        width = leading_width(t.text, t.length);
        if (!is_blank_text(t.text, t.length))
            break;
    }
    return width;
}
