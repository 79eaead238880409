// The one key reader, and the hook that records keys into a macro.
#include "editor/input/key_reader.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "common/macro_store.hpp"
#include "editor/display/macro_status.hpp"
#include "editor/display/screen_layers.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"
#include "platform/utf8.hpp"

#include <cstdio>

namespace {
constexpr char NO_ROOM[] = "No more room in recording buffer";

// The macro a PlayBack key typed into a prompt feeds into it: the next record, and how many
// records are left before a damaged chain is given up.
int16_t expansion_record = END_OF_CHAIN;
int expansion_left = 0;

bool recording_suspended = false;

bool playable(int record) {
    return is_playable(macro_buffer, record);
}

// Enter and Esc keep their prompt meaning even when bound to PlayBack.
bool plays_macro(int16_t key) {
    return key != KEY_ENTER && key != KEY_ESC && translate_key(key) == PLAY_BACK;
}

// The next answer from the playing macro: the record after macro_record, which becomes the
// current one. A key that plays a macro is left for playback (the prompt ends on it). With no
// next record the prompt is cancelled.
int16_t key_from_playing_macro() {
    EditorStatus& es = editor_status;
    int next = is_record(es.macro_record) ? macro_buffer.stroke[es.macro_record].next : -1;
    if (!playable(next))
        return KEY_ESC;
    int16_t key = macro_buffer.stroke[next].keycode;
    if (!plays_macro(key))
        es.macro_record = static_cast<int16_t>(next);
    return key;
}

bool key_from_expansion(int16_t& key) {
    if (expansion_left <= 0 || !playable(expansion_record)) {
        end_prompt_expansion();
        return false;
    }
    key = macro_buffer.stroke[expansion_record].keycode;
    expansion_record = macro_buffer.stroke[expansion_record].next;
    --expansion_left;
    return true;
}

void start_expansion(int16_t key) {
    expansion_record = macro_head(macro_buffer, key);
    expansion_left = MACRO_STROKES;
}
} // namespace

int16_t read_key(unsigned rules, int row) {
    const bool from_macro = (rules & KEY_FROM_MACRO) != 0;
    if (from_macro && editor_status.macro_playing) {
        forget_key_text();
        return key_from_playing_macro();
    }
    int16_t key = 0;
    if (from_macro && key_from_expansion(key)) {
        forget_key_text();
        return key;
    }
    for (;;) {
        repaint_if_requested();
        key = get_key();
        if (!from_macro || !plays_macro(key))
            break;
        // A macro key typed into a prompt types its macro there; neither is recorded.
        start_expansion(key);
        if (key_from_expansion(key)) {
            forget_key_text();
            return key;
        }
    }
    if (rules & KEY_RECORDED) {
        // A pasted key goes into the recording as what the prompt does with it, so that
        // playing it back does the same: a dropped line break must not answer the prompt.
        const int16_t recorded =
            (rules & KEY_PASTE_AS_TEXT) != 0 && key_was_pasted() ? pasted_answer_key(key) : key;
        if (recorded >= 0) {
            editor_status.key = recorded;
            record_stroke(row);
        }
        editor_status.key = key;
    }
    return key;
}

int16_t pasted_answer_key(int16_t key) {
    if (key == KEY_TAB)
        return '\t';
    return key < 256 ? key : -1;
}

void end_prompt_expansion() {
    expansion_record = END_OF_CHAIN;
    expansion_left = 0;
}

RecordingSuspended::RecordingSuspended() : m_was_suspended(recording_suspended) {
    recording_suspended = true;
}

RecordingSuspended::~RecordingSuspended() {
    recording_suspended = m_was_suspended;
}

void record_stroke(int row) {
    EditorStatus& es = editor_status;
    int index = es.recording_key - KEY_BREAK;
    if (mode_settings.RecordingMode != 1 || recording_suspended || index <= 0 ||
        index >= MACRO_KEYS)
        return;
    if (es.strokes_free == 0) {
        warning(row, NO_ROOM);
        return;
    }
    switch (translate_key(es.key)) {
    case RECORD_MACRO:
    case SAVE_MACRO:
    case LOAD_MACRO:
    case CLEAR_MACRO:
        return;
    default:
        break;
    }
    // A macro keeps a byte a stroke: a character code page 437 lacks (or has only a look-alike
    // for) would play back as another. It is typed, and said to be left out of the macro.
    const char32_t text = key_text();
    if (text != 0 && !is_raw_byte_character(text) && es.key < 256) {
        char message[64];
        std::snprintf(message, sizeof message, "U+%04X cannot be recorded in a macro",
                      static_cast<unsigned>(text));
        warning(row, message);
        restore_key_text(text);
        return;
    }
    bool took_record = false; // the placeholder's fill counts as well, see below
    if (!append_stroke(macro_buffer, index, es.key, took_record)) {
        warning(row, NO_ROOM);
        return;
    }
    // Every stored stroke takes a record, the placeholder's included: the count stays that of
    // the free records once the recording ends.
    --es.strokes_free;
    show_free_strokes();
}
