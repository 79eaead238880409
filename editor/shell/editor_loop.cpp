// Start-up, the editor loop, synchronised replay and shutdown.
#include "editor/shell/editor_loop.hpp"

#include "common/function_codes.hpp"
#include "common/macro_store.hpp"
#include "editor/display/screen_setup.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/edit/paste.hpp"
#include "editor/files/open_file.hpp"
#include "editor/input/key_reader.hpp"
#include "editor/input/prompt.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/macro/recorder.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/help.hpp"
#include "editor/screen/paint.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/search/search_and_seize.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/shell/critical_error_hook.hpp"
#include "editor/shell/screen_resize.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/history.hpp"

#include <cstdlib>
#include <cstring>

namespace {
// Sets the editor up, opens what the command line or a prompt names, runs the loop that reads keys
// and dispatches commands, and releases everything at the end. initialise_editor has to come
// before editor_loop, whose start-up and commands read the state it sets, and terminate_editor
// comes last. The start-up helpers return a status and leave their reason in the shared failure
// text, which start_failure hands out. sync_windows is called back from run_command to repeat a
// command in the other visible windows.
std::string failure;

constexpr char BLANK_SEARCH_STATUS[] = "          ";

// An option is "-x...", or "/x" with one letter, or "/b"/"/B" with a number. Any other
// argument that begins with '/' is an absolute path (on DOS a path could not begin so).
bool is_option(const char* arg) {
    // A lone "-" is not an option and is taken as a file name.
    if (arg[0] == '-')
        return arg[1] != '\0';
    if (arg[0] != '/' || arg[1] == '\0')
        return false;
    if (arg[2] == '\0')
        return true;
    if (arg[1] != 'b' && arg[1] != 'B')
        return false;
    // "/b80" is an option while "/bin" is a path. "/b-5" passes as well, and start_from_option
    // then replaces the negative length by 64.
    const char* p = arg + 2;
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '\0')
        return false;
    for (; *p != '\0'; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

int16_t start_search_and_seize() {
    EditorStatus& es = editor_status;
    // start_from_option has checked for four arguments: the program, the option, the pattern and
    // at least one file.
    const char* pattern = es.arg_list[2];
    // An empty pattern cannot be searched for, and a cut one would find something else.
    if (pattern[0] == '\0' || std::strlen(pattern) >= PATTERN_SIZE) {
        failure = pattern[0] == '\0' ? "/f needs a search string"
                                     : "the search string after /f is longer than 79 characters";
        return -1;
    }
    // run_command does not set es.command itself, and build_search_tables looks at it to decide
    // whether the seize text becomes the find text too.
    es.command = DEFINE_SEARCH_AND_SEIZE;
    std::strcpy(es.seize_pattern.text, pattern);
    // Every file argument is searched: the list is the rest of the command line.
    begin_seize_list(es.arg_list + 3, es.arg_count - 3);
    return run_command(DEFINE_SEARCH_AND_SEIZE, nullptr);
}

int16_t start_from_option(const char* option) {
    EditorStatus& es = editor_status;
    if (option[1] == 'f') {
        if (es.arg_count < 4) {
            failure = "/f needs a pattern and at least one file";
            return -1;
        }
        return start_search_and_seize();
    }
    if (option[1] == 'B' || option[1] == 'b') {
        // A bare "/b" gives 0 here, and so gets the default of 64, as does a length that reaches
        // max_line_length. The cast below relies on this range check.
        long length = std::strtol(option + 2, nullptr, 10);
        if (length <= 0 || length >= display_info.max_line_length)
            length = 64;
        // Steps over the option, so that the file arguments come next.
        ++es.next_arg;
        es.open_mode = BINARY_MODE;
        es.record_length = static_cast<int16_t>(length);
        return EditNextFile(nullptr);
    }
    failure = std::string("unknown option '") + option + "'";
    return -1;
}

int16_t start_from_prompt() {
    EditorStatus& es = editor_status;
    es.name_buffer[0] = '\0';
    if (read_line("File name to edit : ", display_info.last_row, es.name_buffer,
                  sizeof es.name_buffer, color(ColorEntry::Text)) != 0)
        return -1; // cancelled: the user's choice, not a failure
    if (es.name_buffer[0] != '\0')
        return open_file(es.name_buffer, FIRST_WINDOW, TEXT_MODE, 0);
    // An empty answer, unlike a cancelled one, leads to the directory list.
    return run_command(DIR_LIST, nullptr);
}

int16_t start_editing() {
    EditorStatus& es = editor_status;
    es.sas_active = 0;
    for (char*& entry : es.sas_files)
        entry = nullptr;
    es.open_mode = TEXT_MODE;
    // With names_only set, even an argument such as "-x" is opened as a file.
    if (es.arg_count > 1 && !es.names_only && is_option(es.arg_list[1]))
        return start_from_option(es.arg_list[1]);
    if (es.arg_count > 1)
        return EditNextFile(nullptr);
    return start_from_prompt();
}
} // namespace

// Empty after a cancelled prompt, so the caller can tell that from a failed start.
const std::string& start_failure() {
    return failure;
}

void initialise_editor() {
    EditorStatus& es = editor_status;
    initialise_display();
    install_screen_resize();
    install_critical_error_hook();
    // build_search_tables builds only patterns whose undefined is 0, so both are left alone until
    // a text is defined.
    es.find_pattern.undefined = -1;
    es.seize_pattern.undefined = -1;
    es.sas_active = -1;
    if (mode_settings.UndoDepth < 2)
        mode_settings.UndoDepth = 2;
    es.marked_file = nullptr;
    es.current_window = nullptr;
    es.current_file = nullptr;
    es.window_list = nullptr;
    es.file_list = nullptr;
    es.buffer_node = nullptr;
    es.buffer_length = 0;
    es.expand_length = 0;
    es.command = 0;
    es.key = 0;
    es.window_count = 0;
    es.file_count = 0;
    es.recording_key = 0;
    es.two_key_pending = 0;
    es.wildcard_active = 0;
    es.sas_wildcard = 0;
    es.buffer_loaded = 0;
    es.search_message_shown = 0;
    es.block_marked = 0;
    es.macro_playing = 0;
    es.sas_match_line_number = 0;
    es.sas_match_col = 0;
    es.record_length = 64;
    es.page_overlap = 1;
    es.wildcard_dir[0] = '\0';
    es.sas_dir[0] = '\0';
    es.sas_names[0] = '\0';
    es.name_buffer[0] = '\0';
    es.find_pattern.text[0] = '\0';
    es.replace_find_text[0] = '\0';
    es.replace_with_text[0] = '\0';
    mode_settings.RecordingMode = 0;
    bind_macro_keys();
    es.strokes_free = count_free_records(macro_buffer);
    clear_screen();
    show_sign_on();
}

void editor_loop() {
    EditorStatus& es = editor_status;
    int16_t status = start_editing();
    // Arguments that open nothing are a failed start; a cancelled prompt is not.
    if (es.current_window == nullptr && (status == 0 || (failure.empty() && es.arg_count > 1))) {
        failure = start_refusal().empty() ? "no file to edit" : start_refusal();
        status = -1;
    }
    // The loop body uses the current window without a null test, so a start that opened nothing
    // must not enter it.
    es.stop = status != 0 ? 1 : 0;
    if (es.stop == 0)
        set_cursor_shape(mode_settings.InsertMode ? display_info.insert_cursor
                                                  : display_info.overwrite_cursor);
    while (es.stop != 1) {
        // Fetched anew each round, since the last command may have switched or closed the window.
        WindowInfo* window = es.current_window;
        update_screen(window);
        // A device fault answered during an earlier command must not count against the next one.
        critical_error.failed = 0;
        es.key = read_key(KEY_RECORDED, window->bottom_row);
        int16_t command = translate_key(es.key);
        // A message stays up until the next key, and is cleared before the command runs so that
        // the command can show its own.
        if (es.search_message_shown || es.two_key_pending) {
            es.search_message_shown = 0;
            es.two_key_pending = 0;
            show_search_status(BLANK_SEARCH_STATUS, color(ColorEntry::ModeLine));
        }
        // Cleared before each command: a break left over from the last one would stop a window
        // diff at its first step.
        es.control_break = 0;
        if (key_was_pasted()) {
            // Pasted text bypasses run_command, so the history step and the notice of dropped undo
            // entries are handled here.
            es.command = TYPE_CHARACTER;
            history_command_begin(window, -1); // a paste is one step
            paste_text(window);
            history_command_end();
            show_history_cut(window);
        } else if (command >= 0 && command < FUNCTION_COUNT) {
            // Has to be set before the call: sync_windows replays es.command, and handlers such as
            // window_diff tell their two commands apart by it.
            es.command = command;
            run_command(command, window);
        }
    }
    clear_screen();
    set_cursor(0, 0);
}

void terminate_editor() {
    EditorStatus& es = editor_status;
    remove_critical_error_hook();
    // Everything the editor owns goes: the windows, and each file with its lines, their texts
    // and its undo entries.
    while (es.window_list != nullptr) {
        // Read before the delete, as the link is part of the window.
        WindowInfo* next = es.window_list->next;
        delete es.window_list;
        es.window_list = next;
    }
    while (es.file_list != nullptr) {
        FileInfo* next = es.file_list->next;
        free_file(es.file_list);
        es.file_list = next;
    }
    // These pointed into the lists just released.
    es.current_window = nullptr;
    es.current_file = nullptr;
    es.marked_file = nullptr;
    es.buffer_node = nullptr;
    es.buffer_loaded = 0;
    set_cursor_shape(mode_settings.CursorStyle == 0 ? display_info.insert_cursor
                                                    : display_info.overwrite_cursor);
    if (display_info.adapter != MDA)
        set_border(static_cast<uint8_t>(display_info.saved_border));
}

void sync_windows(WindowInfo* window) {
    EditorStatus& es = editor_status;
    // SyncGuard is 1 at rest and 0 during a replay, so a call made from within a replayed command
    // returns at once instead of starting another round.
    if (!mode_settings.SyncMode || mode_settings.SyncGuard != 1)
        return;
    mode_settings.SyncGuard = 0;
    for (WindowInfo* w = es.window_list; w != nullptr; w = w->next) {
        if (!w->visible || w == window)
            continue;
        // Runs without a history step of its own: run_command still has one open, so the changes
        // in all windows belong to the same step. The status is dropped, and a window where the
        // command fails does not hold up the rest.
        run_command_steps(es.command, w);
        show_position(w);
        show_ruler_pointer(w);
    }
    mode_settings.SyncGuard = 1;
    // The repaint state is kept per file while several windows may show that file, so any pending
    // partial repaint is widened to a full one.
    for (FileInfo* f = es.file_list; f != nullptr; f = f->next)
        if (f->display_state != REPAINT_NONE)
            f->display_state = REPAINT_ALL;
}
