// Keystroke macros: playing the macro of a key, nested calls and self-repeats included.
#include "editor/macro/playback.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "editor/display/status_line.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/break_poll.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/paint.hpp"
#include "editor/state/commands.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

#include <chrono>

namespace {
constexpr char BLANK_SEARCH_STATUS[] = "          ";
// Looking at the terminal for Ctrl+C costs a system call; strokes are far cheaper.
constexpr auto BREAK_POLL_INTERVAL = std::chrono::milliseconds(4);

// A record playback may execute. Anything else (a store replaced under the playing macro, a
// damaged chain) ends playback.
bool playable(int record) {
    return is_playable(macro_buffer, record);
}

int16_t first_record(int16_t key) {
    return macro_head(macro_buffer, key);
}

bool halted() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point next_poll;
    if (editor_status.control_break)
        return true;
    Clock::time_point now = Clock::now();
    if (now < next_poll)
        return false;
    next_poll = now + BREAK_POLL_INTERVAL;
    return break_pressed();
}

// The loop's housekeeping before a stroke's command: the screen, the critical-error flag,
// the stroke's key and command, and the search message and pending two-key state.
int16_t prepare_stroke(int16_t keycode) {
    EditorStatus& es = editor_status;
    update_screen(es.current_window);
    critical_error.failed = 0;
    es.key = keycode;
    int16_t command = translate_key(keycode);
    if (es.search_message_shown || es.two_key_pending) {
        es.search_message_shown = 0;
        es.two_key_pending = 0;
        show_search_status(BLANK_SEARCH_STATUS, color(ColorEntry::ModeLine));
    }
    return command;
}

enum class LevelEnd { ENDED, SELF_CALL, STOPPED };

// Plays strokes from macro_record until the current level ends, calls itself, or playback
// must stop (a failing command, a break, a stack overflow, a record it may not follow).
LevelEnd play_level() {
    EditorStatus& es = editor_status;
    while (es.macro_record != END_OF_CHAIN) {
        if (!playable(es.macro_record) || es.stop == 1 || es.current_window == nullptr)
            return LevelEnd::STOPPED;
        const int16_t record = es.macro_record;
        int16_t command = prepare_stroke(macro_buffer.stroke[record].keycode);
        if (halted())
            return LevelEnd::STOPPED;
        if (command == PLAY_BACK) {
            if (es.key == es.macro_key)
                return LevelEnd::SELF_CALL;
            if (es.macro_stack_top + 1 >= MACRO_STACK_SIZE) {
                warning(es.current_window, "Macro execution halted:  Internal stack overflow.");
                return LevelEnd::STOPPED;
            }
            es.macro_stack[++es.macro_stack_top] = {macro_buffer.stroke[record].next, es.macro_key};
            es.macro_key = es.key;
            es.macro_record = first_record(es.key);
            continue;
        }
        if (command >= 0 && command < FUNCTION_COUNT) {
            es.command = command;
            if (run_command(command, es.current_window) != 0)
                return LevelEnd::STOPPED;
        }
        // The command's prompts may have moved on through the records, or the store may have
        // been replaced under it (macro_record is NO_MACRO then).
        es.macro_record =
            is_record(es.macro_record) ? macro_buffer.stroke[es.macro_record].next : NO_MACRO;
    }
    return LevelEnd::ENDED;
}

void play() {
    EditorStatus& es = editor_status;
    for (;;) {
        switch (play_level()) {
        case LevelEnd::STOPPED:
            return;
        case LevelEnd::SELF_CALL:
            es.macro_record = first_record(es.macro_key);
            break;
        case LevelEnd::ENDED:
            // A caller whose last stroke was the nested macro has ended too.
            do {
                if (es.macro_stack_top < 0)
                    return;
                MacroReturn back = es.macro_stack[es.macro_stack_top--];
                es.macro_record = back.record;
                es.macro_key = back.key;
            } while (es.macro_record == END_OF_CHAIN);
            break;
        }
    }
}
} // namespace

int16_t PlayBack(WindowInfo*) {
    EditorStatus& es = editor_status;
    if (mode_settings.RecordingMode == 1 && es.key == es.recording_key)
        return 0;
    if (es.macro_playing)
        return 0; // playback runs nested macros itself; nothing else starts one
    es.macro_playing = 1;
    es.macro_stack_top = -1;
    es.macro_key = es.key;
    es.macro_record = first_record(es.key);
    if (playable(es.macro_record))
        play();
    es.macro_playing = 0;
    return 0;
}
