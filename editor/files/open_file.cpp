// Opening files: creating the FileInfo, the first window, wild-card arguments.
#include "editor/files/open_file.hpp"

#include "common/function_codes.hpp"
#include "common/key_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/edit/line_break.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/paint.hpp"

#include "editor/screen/line_store.hpp"
#include "editor/screen/windows.hpp"
#include "editor/state/critical_error.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/state/text_encoding.hpp"
#include "editor/text/backup.hpp"
#include "editor/text/characters.hpp"
#include "editor/text/directory_search.hpp"
#include "editor/text/file_attributes.hpp"
#include "editor/text/file_list.hpp"
#include "editor/text/load_file.hpp"
#include "editor/text/pattern_scan.hpp"
#include "editor/text/record_links.hpp"
#include "editor/text/text_model.hpp"
#include "platform/files.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {
constexpr int16_t NORMAL_FILES = 0x27; // normal, read-only, hidden, system and archive
constexpr char NO_MORE_FILES[] = "No more files to load ";
constexpr char INVALID_NAME[] = "Invalid path or file name ";

// Filled by EditNextFile only when it runs without a window; a later refused directory replaces an
// earlier one, so the last is what start_refusal returns.
std::string refused_at_start;

// True while the running command is a search-and-seize: create_file then loads through
// load_for_seize, and open_file leaves the new window unpainted.
bool seizing() {
    int16_t command = editor_status.command;
    return command == DEFINE_SEARCH_AND_SEIZE || command == REPEAT_SEARCH_AND_SEIZE;
}

// What each LoadNote tells, around the file's name; the texts are the system's own exactly as
// written (no space before "not found" or "too big"): do not fix.
struct LoadTelling {
    const char* before;
    const char* after;
};
// Indexed by the numeric value of LoadNote, so the rows must keep the order of that enum. The null
// texts of NONE are not used, since load_told returns before the lookup.
constexpr LoadTelling LOAD_TELLINGS[] = {
    {nullptr, nullptr},                                    // NONE
    {"File '", "'not found or error loading file"},        // NOT_LOADED
    {"'", "' is a device, not a file: not loaded"},        // DEVICE
    {"error reading file '", "'"},                         // READ_ERROR
    {"file '", "'too big"},                                // TOO_BIG
    {"loading of '", "' stopped: the rest is not loaded"}, // STOPPED
    {"'", "' is a directory"},                             // DIRECTORY
    {"'", "' changed on disk while it was loaded"},        // CHANGED
};

// load_file with what it has to tell shown on the last row: a warning, or for a file not
// loaded its message until a key is pressed.
int16_t load_told(const char* name, FileInfo* file, int16_t& mode, int16_t record_length) {
    LoadNote note = LoadNote::NONE;
    int16_t result = load_file(name, file, mode, record_length, &note);
    if (note == LoadNote::NONE)
        return result;
    const LoadTelling& telling = LOAD_TELLINGS[static_cast<int>(note)];
    // The longest pair of texts, that of STOPPED, takes 45 characters, so the 64 beyond NAME_SIZE
    // hold it and the terminator.
    char message[NAME_SIZE + 64];
    concat3(message, sizeof message, telling.before, name, telling.after);
    if (note == LoadNote::NOT_LOADED)
        show_until_key(message, display_info.last_row);
    else
        warning(display_info.last_row, message);
    return result;
}

// Loading for search-and-seize: the file counts only when it holds the pattern. The match
// is kept in sas_match_line_number, sas_match_col and sas_match_line.
int16_t load_for_seize(const char* name, FileInfo* file, int16_t& mode, int16_t record_length) {
    // Each -1 here makes create_file free the record, so a file without a match never enters the
    // file list.
    EditorStatus& es = editor_status;
    if (es.sas_active != 1)
        return -1;
    int16_t result = load_told(name, file, mode, record_length);
    if (result == -1)
        return -1;
    // at and column start at the top of the file and hold the place of the match after the scan.
    // The pattern depends on whether this file's text is UTF-8, so it is prepared after loading.
    LineCursor at = file_start(file);
    int column = 0;
    LineNode* line = scan_forward(pattern_in_file(es.seize_pattern, utf8_text(file)), at, column);
    if (line == nullptr)
        return -1;
    es.sas_match_line_number = at.number;
    es.sas_match_col = static_cast<int16_t>(column);
    es.sas_match_line = line;
    return result;
}

// destination = directory + name, cut to fit (a cut name is refused when it is opened).
void join_name(char* destination, size_t size, const char* directory, const char* name) {
    // size must be at least 1, or size - 1 wraps round. With size 8, "/home/" and "abc.txt" give n
    // = 6 and m = 1, so the result is "/home/a" and its terminator.
    size_t n = std::min(std::strlen(directory), size - 1);
    std::memcpy(destination, directory, n);
    size_t m = std::min(std::strlen(name), size - 1 - n);
    std::memcpy(destination + n, name, m);
    destination[n + m] = '\0';
}

} // namespace

bool is_program(const char* name) {
    // A name without an extension gives null, which has to be ruled out before the comparison.
    // Case is ignored, so ".EXE" counts too.
    const char* extension = file_extension(name);
    return extension != nullptr &&
           (strcasecmp(extension, ".exe") == 0 || strcasecmp(extension, ".com") == 0);
}

// walk is passed by value, but next and wildcard are references and dir and find_data point to the
// caller's buffers, so each call goes on where the last one stopped.
int next_candidate(WindowInfo* window, ArgumentWalk walk, char* candidate, size_t size) {
    while (walk.wildcard || walk.next < walk.count) {
        if (walk.wildcard) {
            if (find_next(walk.find_data) == 0) {
                join_name(candidate, size, walk.dir, walk.find_data + FOUND_NAME);
                return 1;
            }
            // The matches are used up: only now does next leave the pattern, and the loop goes on
            // with the entry after it.
            walk.wildcard = 0;
            ++walk.next;
            continue;
        }
        const char* argument = walk.list[walk.next];
        int16_t attributes = 0;
        int16_t result = get_attributes(argument, attributes);
        // The argument is tried as a plain name before it is tried as a pattern, so an existing
        // file whose name holds wild-card characters is taken as itself.
        if (result == 0 || (result == DOS_FILE_NOT_FOUND && walk.take_missing)) {
            ++walk.next;
            join_name(candidate, size, argument, "");
            return 1;
        }
        if (result == -1 || result == DOS_FILE_NOT_FOUND) {
            ++walk.next;
            continue;
        }
        const char* slash = std::strrchr(argument, '/');
        size_t n = slash == nullptr ? 0 : static_cast<size_t>(slash - argument) + 1;
        if (n >= NAME_SIZE || find_first(walk.find_data, argument, NORMAL_FILES) != 0) {
            ++walk.next;
            if (window != nullptr)
                warning(window, INVALID_NAME);
            continue;
        }
        // find_first has already delivered the first match, which is returned here; later calls
        // get the others from find_next. next stays on the pattern meanwhile.
        walk.wildcard = 1;
        std::memcpy(walk.dir, argument, n);
        walk.dir[n] = '\0';
        join_name(candidate, size, walk.dir, walk.find_data + FOUND_NAME);
        return 1;
    }
    return 0;
}

const std::string& start_refusal() {
    return refused_at_start;
}

// Returns 0 for a file that is there and -1 otherwise, so the result can't be used as a truth
// value. Any failed lookup gives -1, not just a missing file.
int16_t file_exists(const char* name) {
    int16_t attributes = 0;
    return get_attributes(name, attributes) == 0 ? 0 : -1;
}

// The record is linked into the file list only after its text is loaded or started; every failure
// before that frees it. On success it is left in current_file, where open_file picks it up.
int16_t create_file(const char* name, int16_t mode, int16_t record_length) {
    EditorStatus& es = editor_status;
    auto* file = new (std::nothrow) FileInfo{};
    if (file == nullptr) {
        warning(display_info.last_row, "out of memory");
        return -1;
    }
    if (std::strlen(name) >= sizeof file->file_name) {
        // A name cut short would be saved to another file.
        warning(display_info.last_row, INVALID_NAME);
        free_file(file);
        return -1;
    }
    bool exists = file_exists(name) == 0;
    int16_t result;
    if (exists) {
        result = seizing() ? load_for_seize(name, file, mode, record_length)
                           : load_told(name, file, mode, record_length);
    } else if (critical_error.failed == -1) {
        // file_exists also gives -1 when the lookup itself failed. Without this case such a name
        // would be started as a new, empty file.
        result = -1;
    } else {
        result = start_file_text(file) ? 0 : -1;
        if (mode == TEXT_MODE)
            mode = EOL_LF; // the line end of this system's text files, not CR LF
        file->encoding = mode == BINARY_MODE ? int16_t{ENCODING_CP437} : default_encoding();
    }
    if (result == -1) {
        free_file(file);
        return -1;
    }
    // Must come before current_file is changed below, as the new record goes in behind the file
    // that was current until now.
    link_record_after(es.file_list, es.current_file, file);
    // The length test at the top guarantees that the name and its terminator fit.
    std::strcpy(file->file_name, name);
    int16_t attributes = 0;
    if (exists && get_attributes(name, attributes) == 0)
        file->attributes = attributes;
    file->block_type = NO_BLOCK;
    file->block_start = file->block_end = nullptr;
    file->block_begin_col = file->block_end_col = 0;
    file->block_begin_line = file->block_end_line = 0;
    file->window_count = 0;
    file->modified = 0;
    file->backed_up = 0;
    file->new_file = exists ? 0 : 1;
    file->next_letter = 'a';
    // Counted only once nothing can fail any more, so a refused file uses up no number.
    file->file_number = ++es.file_count;
    file->eol_mode = mode;
    es.current_file = file;
    // Gets nothing but the record, so file_name has to be filled in by now.
    make_backup_name(file);
    return result;
}

int16_t open_file(const char* name, int16_t kind, int16_t mode, int16_t record_length) {
    EditorStatus& es = editor_status;
    if (create_file(name, mode, record_length) == -1)
        return -1;
    FileInfo* file = es.current_file;
    int16_t result = open_window();
    if (result != 0)
        return result;
    WindowInfo* window = es.current_window;
    // A further window needs only itself and the counts drawn; the first one has the whole screen
    // drawn.
    if (kind == FURTHER_WINDOW) {
        if (!seizing())
            paint_whole_window(window);
        show_file_count(es.file_count);
        show_window_count(es.window_count);
        show_free_memory();
    } else {
        RedrawScreen(window);
    }
    if (file->new_file) {
        // A new file starts with one empty line.
        es.command = ADD_LINE;
        line_break(window);
        // The empty line just added is not an edit: left set, modified would make Quit ask about
        // abandoning changes in an untouched file.
        file->modified = 0;
    }
    return 0;
}

int16_t EditFile(WindowInfo* window) {
    char name[NAME_SIZE] = "";
    if (read_line("File name to edit : ", window->bottom_row, name, sizeof name,
                  color(ColorEntry::MessageLine)) != 0)
        return -1;
    // An empty answer opens nothing and is no failure, unlike a prompt that read_line reports as
    // broken off.
    if (name[0] == '\0')
        return 0;
    bool binary = is_program(name);
    int16_t result = open_file(name, FURTHER_WINDOW, binary ? BINARY_MODE : TEXT_MODE,
                               binary ? editor_status.record_length : 0);
    if (result == 0)
        show_free_memory();
    return result;
}

int16_t EditNextFile(WindowInfo* window) {
    EditorStatus& es = editor_status;
    int16_t kind = window != nullptr ? FURTHER_WINDOW : FIRST_WINDOW;
    if (es.next_arg >= es.arg_count && !es.wildcard_active) {
        if (window != nullptr)
            warning(window, NO_MORE_FILES);
        return -1;
    }
    // The edited line is stored before another file becomes current; when that fails, the command
    // stops and the user stays in this window.
    if (window != nullptr && write_back(window) != 0)
        return -1;
    // Room for a directory part and a found name, each as long as a name may be.
    static char candidate[2 * NAME_SIZE];
    // Bound to the editor's own next_arg and wildcard_active, so the next command continues the
    // list, even in the middle of a pattern's matches.
    const ArgumentWalk walk{es.next_arg,     es.arg_count, es.arg_list, es.wildcard_active,
                            es.wildcard_dir, es.find_data, true};
    // A name that can't be opened doesn't end the command: the loop tries the following ones until
    // one opens or the list is used up.
    while (next_candidate(window, walk, candidate, sizeof candidate)) {
        int16_t attributes = 0;
        if (get_attributes(candidate, attributes) == 0 && (attributes & ATTR_DIRECTORY)) {
            // Nothing to load: said at once, or at start-up when the editor ends.
            char message[NAME_SIZE + 32];
            concat3(message, sizeof message, "'", candidate, "' is a directory");
            if (window != nullptr)
                warning(window, message);
            else
                refused_at_start = message;
            continue;
        }
        bool binary = is_program(candidate);
        int16_t mode = binary ? int16_t{BINARY_MODE} : es.open_mode;
        if (open_file(candidate, kind, mode, es.record_length) == 0) {
            show_free_memory();
            return 0;
        }
    }
    // Reached when the remaining names were all passed over or refused. At start-up there is no
    // window to warn in, and only the -1 tells the caller.
    if (window != nullptr)
        warning(window, NO_MORE_FILES);
    return -1;
}
