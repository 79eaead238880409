// Keystroke macros: recording, and binding macro keys in the KeyTable.
#include "editor/macro/recorder.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "common/macro_store.hpp"
#include "editor/display/macro_status.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/editor_status.hpp"

namespace {
// Starts and ends macro recordings, and keeps key_table in step with the chains in macro_buffer.
// RecordMacro is a toggle: it either stops the running recording or sets RecordingMode and lets
// start_recording ask for a key and begin its chain. A start that fails ends through
// stop_recording too, so both ways out share one cleanup. Chains and bindings use the same index,
// key - KEY_BREAK.
constexpr int RECORDING_COL = 22;

// Everything of a start but the row handling: true when the recording runs.
bool start_recording(int row) {
    EditorStatus& es = editor_status;
    show_text("Press the key that will play back this recording : ", row);
    int16_t key = read_key(KEY_PLAIN);
    int16_t function = translate_key(key);
    int index = key - KEY_BREAK;
    // Plain characters translate to 0 as well, so the index test is what refuses them. A key bound
    // to a command other than PLAY_BACK keeps it.
    if (index <= 0 || index >= MACRO_KEYS || (function != 0 && function != PLAY_BACK)) {
        warning(row, "Cannot assign a recording to this key");
        return false;
    }
    if (es.strokes_free == 0) {
        warning(row, "No more room in recording buffer");
        return false;
    }
    if (function == PLAY_BACK) {
        show_text("Overwrite recording assigned to this key? (y/n) : ", row);
        if (ask_yes_no() != 1)
            return false;
    }
    // Tested apart from the binding, because a key without PLAY_BACK can still own a chain. The
    // records freed are added back: 20 free and 5 released make 25.
    if (macro_buffer.first_stroke[index] != NO_MACRO) {
        es.strokes_free = static_cast<int16_t>(es.strokes_free + free_chain(macro_buffer, index));
        show_free_strokes();
    }
    if (!begin_chain(macro_buffer, index)) {
        warning(row, "No more room in recording buffer");
        if (key_table.function[index] == PLAY_BACK)
            key_table.function[index] = 0; // its old macro is gone
        return false;
    }
    // Set only once the chain exists: after an earlier failure stop_recording must not find a key
    // whose chain it would free.
    es.recording_key = key;
    key_table.function[index] = PLAY_BACK;
    show_recording(RECORDING_COL);
    return true;
}
} // namespace

void bind_macro_keys() {
    // Old bindings go first, or a key whose macro has left the store would still call PlayBack.
    for (uint8_t& function : key_table.function)
        if (function == PLAY_BACK)
            function = 0;
    editor_status.strokes_free = count_free_records(macro_buffer);
    for (int i = 0; i < MACRO_KEYS; ++i)
        if (macro_buffer.first_stroke[i] != NO_MACRO && key_table.function[i] == 0)
            key_table.function[i] = PLAY_BACK;
}

void stop_recording() {
    EditorStatus& es = editor_status;
    mode_settings.RecordingMode = 0;
    show_mode_fields();
    int index = es.recording_key - KEY_BREAK;
    // A recording that got at least one stroke fails this test and keeps its chain and binding.
    if (index > 0 && index < MACRO_KEYS && is_bare_placeholder(macro_buffer, index)) {
        // The placeholder was never counted as taken: strokes_free stays.
        free_chain(macro_buffer, index);
        if (key_table.function[index] == PLAY_BACK)
            key_table.function[index] = 0;
    }
    es.recording_key = 0;
}

int16_t RecordMacro(WindowInfo* window) {
    if (mode_settings.RecordingMode == 1) {
        stop_recording();
        return 0;
    }
    mode_settings.RecordingMode = 1;
    int row = message_row(window);
    show_free_strokes();
    uint8_t saved[ROW_BYTES];
    save_row(0, row, saved);
    bool started = start_recording(row);
    restore_row(0, row, saved);
    if (!started) {
        stop_recording();
        return -1;
    }
    return 0;
}
