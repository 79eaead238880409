// Fuzz target: long random runs of the editing, movement, block, mode, tab and formatting
// commands, Undo and Redo among them, over small files shown in several windows, with the
// model's invariants checked after every key; every few keys, undoing everything must give
// the files as made and redoing everything the text before the undos.
#include "editor/edit/line_break.hpp"
#include "editor/keyboard/keyboard.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/window_invariants.hpp"
#include "editor/shell/command_table.hpp"
#include "editor/shell/editor_loop.hpp"
#include "editor/state/configuration.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/history.hpp"
#include "editor/text/text_invariants.hpp"
#include "editor/text/text_model.hpp"
#include "editor/text/window_position.hpp"
#include "platform/far_memory.hpp"
#include "tests/support/test_console.hpp"
#include "tests/support/text_fixture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int STEPS = 300;      // keys per run
constexpr int CHECK_EVERY = 10; // keys between the checks of undoing and redoing everything

// A KeyCode of the shipped bindings and the command it runs.
struct BoundKey {
    int16_t key;
    int16_t command;
};

// The ranges here and in the next two filters rely on the order of the command codes: a code added
// inside a range is tried without further change.
bool is_editing_or_movement(int command) {
    return (command >= RTURN && command <= PAN_DN) ||
           (command >= BACK_SPACE && command <= DUPLICATE_LINE);
}

// The block commands that touch no file and no printer.
bool is_block_command(int command) {
    return (command >= MARK_BOX && command <= SWAP_BLOCK) ||
           (command >= BLOCK_EXPAND_TABS && command <= SORT_BOX_BLOCK);
}

// The modes, margins, tabs, formatting, undo, markers, dirty lines and the date stamp.
bool is_mode_or_format(int command) {
    return (command >= TOGGLE_OVER_WRITE && command <= BACK_TAB) ||
           (command >= ABORT_COMMAND && command <= UNDO_DELETE) || command == DATE_TIME_STAMP ||
           (command >= SET_MARK1 && command <= GOTO_MARK3) || command == NEXT_DIRTY_LINE ||
           command == PREV_DIRTY_LINE || command == UNDO || command == REDO;
}

// These commands get their answers from answer_number_prompts; block commands get theirs from
// answer_prompts.
bool asks(int command) {
    return command == SET_TABS || (command >= SET_LEFT_MARGIN && command <= SET_PARAGRAPH_MARGIN);
}

// The keys of the shipped KeyTable bound to the commands tried, one per command.
std::vector<BoundKey> bound_keys() {
    std::vector<BoundKey> keys;
    for (int index = 0; index < 256; ++index) {
        int16_t key = static_cast<int16_t>(KEY_BREAK + index);
        int16_t command = translate_key(key);
        if (!is_editing_or_movement(command) && !is_block_command(command) &&
            !is_mode_or_format(command))
            continue;
        // The lowest key index bound to a command wins, and later keys for it are dropped. The
        // result's size also decides how the main loop divides up its action bytes.
        bool known = false;
        for (const BoundKey& k : keys)
            known = known || k.command == command;
        if (!known)
            keys.push_back({key, command});
    }
    return keys;
}

// The input's bytes, then bytes of a generator seeded from them, so that every run is long.
class Input {
public:
    // Every byte is folded into the seed, including those next() hands out directly, so two inputs
    // of equal length that differ in one byte also differ in the generator's seed.
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {
        for (size_t i = 0; i < size; ++i)
            state_ = (state_ ^ data[i]) * 0x100000001b3ULL;
    }
    uint8_t next() {
        // The generator does not advance until the input is used up.
        if (at_ < size_)
            return data_[at_++];
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint8_t>(state_ >> 24);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    // The start is nonzero because shifts and xors would keep a zero state at zero; an empty input
    // runs on this value alone.
    uint64_t state_ = 0xcbf29ce484222325ULL;
};

std::string random_line(Input& in) {
    static const char alphabet[] = "ab  \t.x_\xe9\xb0";
    uint8_t length = in.next();
    std::string line;
    // Lengths 250 to 255 give lines from 10 below the limit up to the limit itself, in steps of 2:
    // 253 gives the limit less 4.
    if (length >= 250) {
        // Near the line-length limit.
        line.assign(display_info.max_line_length - 10 + (length - 250) * 2, 'L');
        return line;
    }
    // Other lines have 0 to 23 characters. The size less 1 keeps the alphabet's closing NUL out of
    // the text.
    for (int i = 0; i < length % 24; ++i)
        line += alphabet[in.next() % (sizeof alphabet - 1)];
    return line;
}

void set_modes(uint8_t flags, uint8_t more) {
    ModeSettings& m = mode_settings;
    m.InsertMode = flags & 1;
    m.IndentMode = (flags >> 1) & 1;
    m.TrimTrailingBlanks = (flags >> 2) & 1;
    m.InflateTabs = (flags >> 3) & 1;
    // Two bits give 0 to 3, and the remainder folds 3 back to 0, so the mode stays within 0 to 2.
    m.WordWrapMode = ((flags >> 4) & 3) % 3;
    m.SyncMode = (flags >> 6) & 1;
    m.Backups = 0; // no file on disk is touched
    m.UndoDepth = static_cast<int16_t>(2 + more % 6);
    // The left margin is 0 to 2, the paragraph margin 0 to 4 and the right margin 10 to 39, so the
    // right one always lies beyond the others. For example, 29 gives 2, 4 and 39.
    m.LeftMargin = more % 3;
    m.ParagraphMargin = more % 5;
    m.RightMargin = static_cast<int16_t>(10 + more % 30);
}

WindowInfo* with_ruler(WindowInfo* w, bool ruler) {
    // A ruler takes a row from the text, so a window of one row stays without it, and elsewhere
    // the cursor moves to the new first text row.
    if (ruler && w->bottom_row > w->top_row) {
        w->ruler = 1;
        w->cursor_row = static_cast<int16_t>(first_text_row(w));
    }
    return w;
}

// Files and windows: one or two files, one to four windows, several on the first file.
void build_model(Input& in) {
    // Bit 0 adds the second file, bits 1 and 2 choose the window arrangement, bit 3 asks for a
    // ruler and the high four bits set the line-end mode, which both files share.
    const uint8_t layout = in.next();
    std::vector<FileInfo*> files;
    for (int f = 0; f < 1 + (layout & 1); ++f) {
        std::vector<std::string> lines;
        for (int n = in.next() % 12; n > 0; --n)
            lines.push_back(random_line(in));
        files.push_back(make_file(lines, f == 0 ? "first.txt" : "second.txt"));
        files.back()->eol_mode = (layout >> 4) % 5 == 0 ? EOL_BINARY : EOL_CRLF;
    }
    const bool ruler = (layout >> 3) & 1;
    const int last = display_info.last_row;
    const int mid = last / 2;
    switch ((layout >> 1) % 4) {
    case 0:
        with_ruler(make_window(files[0], 0, last), ruler);
        break;
    case 1:
        with_ruler(make_window(files[0], 0, mid), ruler);
        make_window(files[0], mid + 1, last);
        break;
    case 2: {
        const int half = display_info.screen_columns / 2;
        // The left window stops at half - 2, which leaves one column free between the two.
        make_window(files[0], 0, last, 0, half - 2);
        with_ruler(make_window(files[0], 0, last, half, last_column()), ruler);
        break;
    }
    default:
        // Windows of a single text row, and one on the other file.
        make_window(files[0], 0, 1);
        with_ruler(make_window(files[0], 2, 4), ruler);
        // With a single file, back() is the first file again, so all four windows then show the
        // same text.
        make_window(files.back(), 5, mid);
        make_window(files[0], mid + 1, last);
        break;
    }
    editor_status.current_window = editor_status.window_list;
    editor_status.current_file = editor_status.window_list->file;
}

[[noreturn]] void broken(const char* after, const std::string& problem) {
    std::fprintf(stderr, "after %s (FunctionCode %d): %s\n", after, editor_status.command,
                 problem.c_str());
    std::abort();
}

bool check_block(std::string& problem) {
    const EditorStatus& es = editor_status;
    if (es.block_marked == 0)
        return true;
    const FileInfo* file = es.marked_file;
    const bool one_line = file != nullptr && file->block_begin_line == file->block_end_line;
    if (file == nullptr || file->block_type == NO_BLOCK)
        problem = "a block is marked without a file";
    else if (file->block_begin_col > file->block_end_col &&
             (file->block_type != STREAM || one_line))
        problem = "the block's columns are the wrong way round";
    else if (file->block_begin_line < 1 || file->block_begin_line > file->block_end_line ||
             file->block_end_line > file->line_count)
        problem = "the block covers lines " + std::to_string(file->block_begin_line) + " to " +
                  std::to_string(file->block_end_line) + " of " + std::to_string(file->line_count);
    // Success is judged by the text still being empty, so the caller must pass in an empty string.
    return problem.empty();
}

void check_after(const char* what) {
    std::string problem;
    if (!check_text_invariants(problem) || !check_window_invariants(problem) ||
        !check_block(problem))
        broken(what, problem);
}

// False when memory refused the store: the edit then stays in the line buffer, and the cursor
// stays on its line, as commands that leave the line leave it.
bool store_cursor_line() {
    return write_back(editor_status.current_window) == 0;
}

void next_window() {
    EditorStatus& es = editor_status;
    if (!store_cursor_line())
        return;
    es.current_window =
        es.current_window->next != nullptr ? es.current_window->next : es.window_list;
    es.current_file = es.current_window->file;
}

void mark_block(uint8_t how) {
    EditorStatus& es = editor_status;
    WindowInfo* w = es.current_window;
    FileInfo* file = w->file;
    // Nothing is marked over an existing block, or when the cursor is below the last line, as in
    // an empty file.
    if (es.block_marked || w->line_number > file->line_count)
        return;
    es.block_marked = 1;
    es.marked_file = file;
    file->block_type = static_cast<int16_t>(BOX + how % 3);
    file->block_begin_line = w->line_number;
    // The block spans 1 to 5 lines, cut off at the file's end. With how at 13, 13 / 3 % 5 is 4, so
    // it reaches four lines further down, and its end column is 13 % 7, or 6.
    file->block_end_line = std::min<int32_t>(w->line_number + how / 3 % 5, file->line_count);
    file->block_begin_col = 0;
    file->block_end_col = how % 7;
}

// The answers to a block command's prompts, from the input; every other question gets Esc.
void answer_prompts(int16_t command, Input& in) {
    char script[96] = "";
    switch (command) {
    case FILL_BLOCK:
        std::snprintf(script, sizeof script, "\"%c\"", 'a' + in.next() % 26);
        break;
    case NUMBER_BLOCK: {
        // The signed byte times 997 runs from -127616 to 126619, past the 16-bit range on both
        // sides.
        int start = static_cast<int8_t>(in.next()) * 997;
        int step = static_cast<int8_t>(in.next());
        std::snprintf(script, sizeof script, "\"%d\" enter \"%d\" enter \"%c\"", start, step,
                      in.next() & 1 ? 'l' : 'r');
        break;
    }
    case SORT_BOX_BLOCK:
        std::snprintf(script, sizeof script, "\"%c\"", in.next() & 1 ? 'a' : 'd');
        break;
    default:
        break;
    }
    use_test_keys(script);
}

// Answers for the prompts of the margin and tab commands: numbers in and out of range,
// huge ones, garbage, yes and no, cancels, and keys that the warnings take.
void answer_number_prompts(Input& in) {
    static const char* const tokens[] = {
        "\"0\" enter",  "\"1\" enter",    "\"5\" enter",  "\"39\" enter",
        "\"40\" enter", "\"1041\" enter", "\"72\" enter", "\"65544\" enter",
        "\"x\" enter",  "\"-3\" enter",   "enter",        "esc",
        "\"y\"",        "\"n\"",          "\"k\"",        "\"12\" enter",
    };
    std::string script;
    // The remainder must match the number of tokens, so the two change together.
    for (int i = 0; i < 4; ++i)
        script += std::string(tokens[in.next() % 16]) + " ";
    (void)use_test_keys(script);
}

// A file's bytes as a save writes them: texts, line ends where no continuation flag is set,
// and which line end.
std::string bytes_of(const FileInfo* file) {
    std::string out(1, static_cast<char>('0' + file->eol_mode));
    for (const LineNode* n = file->first_line; !is_sentinel(n); n = n->next()) {
        if (n->length() > 0)
            out.append(n->text(), n->length());
        if (!n->no_line_end())
            out += '\n';
    }
    return out;
}

std::vector<std::string> texts() {
    std::vector<std::string> all;
    for (const FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        all.push_back(bytes_of(f));
    return all;
}

WindowInfo* window_of(const FileInfo* file) {
    for (WindowInfo* w = editor_status.window_list; w != nullptr; w = w->next)
        if (w->file == file)
            return w;
    return nullptr;
}

bool any_cut() {
    for (const FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        if (history_cut(f))
            return true;
    return false;
}

// Undoes or redoes steps of every file, as Undo and Redo do from windows on them, until each
// file has want[i] steps done (none: all undone); a step of two files waits until the other
// file is at it.
void move_to(const std::vector<size_t>& want) {
    for (bool moved = true; moved;) {
        moved = false;
        size_t i = 0;
        for (FileInfo* f = editor_status.file_list; f != nullptr; f = f->next, ++i) {
            WindowInfo* w = window_of(f);
            while (w != nullptr && history_undo_steps(f) != want[i]) {
                const bool forward = history_undo_steps(f) < want[i];
                editor_status.command = forward ? REDO : UNDO;
                editor_status.current_window = w;
                editor_status.current_file = f;
                if (run_command(forward ? REDO : UNDO, w) != 0)
                    break;
                check_after(forward ? "a redo" : "an undo of everything");
                moved = true;
            }
        }
    }
}

std::vector<size_t> steps_done() {
    std::vector<size_t> done;
    for (const FileInfo* f = editor_status.file_list; f != nullptr; f = f->next)
        done.push_back(history_undo_steps(f));
    return done;
}

// Undoing everything gives the files as made (unless memory cut their history), redoing
// everything gives them back as they were.
void check_history(const std::vector<std::string>& made, bool cut) {
    EditorStatus& es = editor_status;
    WindowInfo* current = es.current_window;
    store_cursor_line();
    cut = cut || any_cut(); // the store may not have found room in the history
    const std::vector<std::string> edited = texts();
    const std::vector<size_t> done = steps_done();
    move_to(std::vector<size_t>(done.size(), 0));
    if (!cut && texts() != made)
        broken("an undo of everything", "the files differ from the ones made");
    // A file that was undone to its start is not modified (a command that changed nothing
    // may have marked it so before).
    size_t i = 0;
    for (const FileInfo* f = es.file_list; f != nullptr; f = f->next, ++i)
        if (!cut && done[i] > 0 && f->modified != 0)
            broken("an undo of everything", "a file is still modified");
    move_to(done);
    if (texts() != edited)
        broken("the redos", "the files differ from the ones before the undos");
    es.current_window = current;
    es.current_file = current->file;
}

void run(int16_t key, int16_t command, const char* what) {
    EditorStatus& es = editor_status;
    WindowInfo* w = es.current_window;
    es.key = key;
    es.command = command;
    // A break left over from an earlier command must not stop this one.
    es.control_break = 0;
    if (command < FUNCTION_COUNT)
        run_command(command, w);
    else
        line_break(w);
    // The model is checked before painting, so a broken one is reported before the screen code
    // walks it. The current window is then read afresh, since the command may have switched it.
    check_after(what);
    update_screen(es.current_window);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<BoundKey> keys = [] {
        reset_editor_state();
        return bound_keys();
    }();
    reset_editor_state(); // every question and warning is answered with Esc
    Input in(data, size);
    const uint8_t flags = in.next();
    const uint8_t more = in.next();
    set_modes(flags, more);
    build_model(in);
    check_after("setting up");
    // The files as made are where their histories start.
    history_command_begin(nullptr, -1);
    history_command_end();
    const std::vector<std::string> made = texts();
    bool cut = false;
    const uint8_t budget = in.next();
    if (budget >= 200)
        far_set_budget(static_cast<size_t>(budget - 199) * 64);

    EditorStatus& es = editor_status;
    for (int step = 0; step < STEPS; ++step) {
        cut = cut || any_cut();
        // Undoing and redoing everything replays up to 300 steps: every few keys is enough.
        if (step % CHECK_EVERY == 0)
            check_history(made, cut);
        const uint8_t action = in.next();
        if (action < 96) {
            run(in.next(), 0, "a typed character");
        } else if (action < 96 + keys.size()) {
            const BoundKey& k = keys[action - 96];
            const bool answers = is_block_command(k.command) || asks(k.command);
            if (is_block_command(k.command))
                answer_prompts(k.command, in);
            else if (asks(k.command))
                answer_number_prompts(in);
            run(k.key, k.command, "a bound key");
            if (answers)
                (void)use_test_keys(""); // Esc again for every other question
        } else {
            switch (action % 8) {
            case 0:
                next_window();
                break;
            case 1: {
                uint8_t c = in.next();
                set_column(es.current_window, c < 200 ? c : 1039 - (255 - c),
                           es.current_window->cursor_col);
                break;
            }
            case 2:
                mark_block(in.next());
                break;
            case 3:
                run(0, WRAP_SPLIT, "the word-wrap split");
                break;
            case 4:
                mode_settings.InsertMode ^= 1;
                break;
            case 5:
                mode_settings.IndentMode ^= 1;
                break;
            case 6:
                // The loaded line is expanded to the tab mode it was loaded under.
                if (store_cursor_line())
                    mode_settings.InflateTabs ^= 1;
                break;
            default:
                (void)store_cursor_line();
                mode_settings.TrimTrailingBlanks ^= 1;
                break;
            }
            check_after("a fuzz action");
        }
    }
    cut = cut || any_cut();
    check_history(made, cut);
    far_set_budget(0);
    terminate_editor(); // frees the files, their lines and the windows
    return 0;
}
