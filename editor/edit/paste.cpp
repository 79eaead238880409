// Pasted text: inserted as it came, as one run, never read as commands.
#include "editor/edit/paste.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/edit/line_movement.hpp"
#include "editor/edit/typing.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/records.hpp"
#include "editor/text/text_model.hpp"

#include <vector>

namespace {
// at_end: the paste began on the end-of-file line, so its text goes at the end of the file.
struct PastedKey {
    int16_t key;
    char32_t text; // what the key's reading carried
};

int16_t insert_pasted_key(WindowInfo* window, PastedKey pasted, bool at_end) {
    int16_t key = pasted.key;
    EditorStatus& es = editor_status;
    if (key == KEY_ENTER && at_end && !is_sentinel(window->current_line) &&
        is_sentinel(window->current_line->next())) {
        // A line break at the end of the file ends the line and goes on on the end-of-file
        // line, where the next character makes a line of its own: "a\n" adds one line, not
        // a line and an empty one.
        if (write_back(window) != 0)
            return -1;
        return BegNextLine(window);
    }
    if (key == KEY_ENTER) {
        // The split word wrap uses: it splits binary files too, where Rturn only moves on.
        es.command = WRAP_SPLIT;
        int16_t status = line_break(window);
        es.command = TYPE_CHARACTER;
        return status;
    }
    if (key == KEY_TAB)
        key = '\t';
    if (key < 0 || key >= 256)
        return 0; // no pasted byte reads so; ignored rather than run as a command
    es.key = key;
    return type_text(window, pasted.text);
}
} // namespace

int16_t paste_text(WindowInfo* window) {
    EditorStatus& es = editor_status;
    const int16_t insert = mode_settings.InsertMode;
    const int16_t wrap = mode_settings.WordWrapMode;
    const int16_t indent = mode_settings.IndentMode;
    mode_settings.InsertMode = 1;
    mode_settings.WordWrapMode = 0;
    mode_settings.IndentMode = 0;
    const bool at_end = is_sentinel(window->current_line);
    // The whole paste is read first: a code-page-437 file that lacks one of its characters
    // takes none of them, with one warning, rather than a part of the text.
    auto text = [] { return editor_status.macro_playing ? 0 : key_text(); };
    std::vector<PastedKey> keys{{es.key, text()}};
    while (pasted_key_next()) {
        const int16_t key = read_key(KEY_RECORDED, window->bottom_row);
        keys.push_back({key, text()});
    }
    int16_t status = 0;
    for (const PastedKey& pasted : keys)
        if (status == 0 && !can_type(window->file, pasted.key, pasted.text)) {
            refuse_character(window, pasted.text);
            status = -1;
        }
    for (const PastedKey& pasted : keys)
        if (status == 0)
            status = insert_pasted_key(window, pasted, at_end);
    mode_settings.InsertMode = insert;
    mode_settings.WordWrapMode = wrap;
    mode_settings.IndentMode = indent;
    es.key = 0;
    return status;
}
