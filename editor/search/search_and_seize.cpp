// Search-and-seize: the first file of a list that holds a string, opened on its first match.
#include "editor/search/search_and_seize.hpp"

#include "common/function_codes.hpp"
#include "editor/display/status_line.hpp"
#include "editor/display/video.hpp"
#include "editor/edit/found_position.hpp"
#include "editor/files/open_file.hpp"
#include "editor/input/prompt.hpp"
#include "editor/screen/header.hpp"
#include "editor/screen/line_store.hpp"
#include "editor/screen/ruler.hpp"
#include "editor/search/candidate_scan.hpp"
#include "editor/search/search_tables.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"
#include "editor/text/line_cursor.hpp"

#include <cstring>

namespace {
// Opens the next file of a list that holds the seize text, with the cursor on the match.
// search_and_seize asks for text and names where needed, define_list stores them, begin_seize_list
// resets the walk and builds the search tables, and seize tries one candidate after another until
// open_file returns 0. The list and the place in it stay in editor_status between calls, so a
// repeat needs no new questions.
bool is_separator(char c) {
    return c == ' ' || c == '\n';
}

// Both answers into scratch buffers: a cancelled definition leaves the list as it was.
int16_t define_list(WindowInfo* window) {
    EditorStatus& es = editor_status;
    const uint8_t attr = color(ColorEntry::MessageLine);
    char pattern[PATTERN_SIZE] = "";
    if (read_line("Enter search string:  ", window->bottom_row, pattern, sizeof pattern, attr) !=
            0 ||
        pattern[0] == '\0')
        return -1;
    static char names[NAME_SIZE];
    names[0] = '\0';
    if (read_line("Enter file names to search:  ", window->bottom_row, names, sizeof names, attr) !=
        0)
        return -1;
    static char* entries[SAS_FILES];
    // One slot is held back for the null that ends sas_files, so names beyond SAS_FILES - 1 are
    // ignored.
    const int count = split_names(names, entries, SAS_FILES - 1);
    if (count == 0)
        return -1;
    // The text must be in place before begin_seize_list, which builds the search tables from it.
    std::memcpy(es.seize_pattern.text, pattern, PATTERN_SIZE);
    std::memcpy(es.sas_names, names, NAME_SIZE);
    // The entries point into the scratch buffer, so each moves to the same offset in sas_names:
    // for "a.c b.c" the offsets 0 and 4 become sas_names + 0 and sas_names + 4.
    for (int i = 0; i < count; ++i)
        es.sas_files[i] = es.sas_names + (entries[i] - names);
    es.sas_files[count] = nullptr;
    begin_seize_list(es.sas_files, count);
    return 0;
}

// The new window's cursor on the match the opening found.
void show_match(WindowInfo* window) {
    EditorStatus& es = editor_status;
    // The match is known by line, number and column but not by offset, so the walk from the file's
    // start recovers the offset. The sentinel ends it if the number is never reached.
    LineCursor at = file_start(window->file);
    while (at.number < es.sas_match_line_number && !is_sentinel(at.line))
        at.down();
    window->line_offset = at.offset;
    move_to_found_line(window, es.sas_match_line, es.sas_match_line_number, es.sas_match_col);
    show_position(window);
    build_ruler(window);
    show_ruler(window);
    paint_header(window);
    window->file->display_state = REPAINT_CURRENT;
}

// Opens the next file of the list that holds the string: 0, or -1 when the list ran out.
int16_t seize(WindowInfo* window) {
    EditorStatus& es = editor_status;
    if (es.sas_active != 1 || (es.sas_wildcard == 0 && es.sas_next_arg >= es.sas_arg_count))
        return -1;
    if (window != nullptr && write_back(window) != 0)
        return -1;
    const ArgumentWalk walk{es.sas_next_arg,
                            es.sas_arg_count,
                            es.sas_arg_list,
                            es.sas_wildcard,
                            es.sas_dir,
                            es.sas_find_data,
                            false};
    const int16_t kind = window != nullptr ? FURTHER_WINDOW : FIRST_WINDOW;
    const int row = message_row(window);
    // Room for a directory part and a found name, each as long as a name may be.
    static char candidate[2 * NAME_SIZE];
    while (next_candidate(window, walk, candidate, sizeof candidate)) {
        uint8_t saved[ROW_BYTES];
        save_row(0, row, saved);
        static char text[sizeof candidate + 16];
        concat3(text, sizeof text, "Searching:  ", candidate, "");
        show_text(text, row);
        const bool binary = is_program(candidate);
        // Only a file that holds the string is loaded, and only regular files are read: a
        // FIFO could keep the search waiting for ever.
        const Candidate look = scan_candidate(candidate, es.seize_pattern, binary);
        const int16_t opened = look == Candidate::WITHOUT || look == Candidate::NOT_REGULAR
                                   ? int16_t{-1}
                                   : open_file(candidate, kind, binary ? BINARY_MODE : TEXT_MODE,
                                               binary ? es.record_length : 0);
        if (opened == 0)
            show_free_memory();
        restore_row(0, row, saved);
        if (opened == 0) {
            show_match(es.current_window);
            return 0;
        }
    }
    return -1;
}
} // namespace

// The list is not copied: it and its strings must outlive the search.
void begin_seize_list(char** list, int count) {
    EditorStatus& es = editor_status;
    es.sas_arg_list = list;
    es.sas_arg_count = static_cast<int16_t>(count);
    es.sas_next_arg = 0;
    es.sas_active = 1;
    es.sas_wildcard = 0;
    // Cleared before the tables are built, since build_search_tables passes over a pattern marked
    // undefined.
    es.seize_pattern.undefined = 0;
    es.find_pattern.undefined = 0;
    build_search_tables();
}

int split_names(char* names, char** entries, int room) {
    int count = 0;
    char* p = names;
    while (*p != '\0' && count < room) {
        while (is_separator(*p))
            *p++ = '\0';
        // Trailing separators end here, so "a b " yields two names and no empty third.
        if (*p == '\0')
            break;
        entries[count++] = p;
        while (*p != '\0' && !is_separator(*p))
            ++p;
    }
    return count;
}

int16_t search_and_seize(WindowInfo* window) {
    EditorStatus& es = editor_status;
    // A repeat without an active list asks just as a definition does.
    if (window != nullptr && (es.command == DEFINE_SEARCH_AND_SEIZE || es.sas_active != 1) &&
        define_list(window) != 0)
        return -1;
    int16_t result = seize(window);
    if (result != 0 && window != nullptr)
        warning(window, "No more files to load ");
    return result;
}
