// EditorStatus: the one record of editor-wide state.
#pragma once

#include "editor/state/records.hpp"
#include "editor/state/search_pattern.hpp"

#include <cstdint>

constexpr int LINE_BUFFER_SIZE = 2092;   // two lines of the maximum length and 12 bytes
constexpr int EXPAND_BUFFER_SIZE = 1050; // tab expansion and compression output
// Search-and-seize entries split from the names typed, end entry included: each entry takes
// a character and a separator at least.
constexpr int SAS_FILES = NAME_SIZE / 2 + 1;
constexpr int MACRO_STACK_SIZE = 256;
// Size of the directory-search record (find_data); the found name is at FOUND_NAME.
constexpr int FIND_DATA_SIZE = 30 + NAME_SIZE;
constexpr int FOUND_NAME = 30;

struct MacroReturn {
    int16_t record;
    int16_t key;
};

struct EditorStatus {
    WindowInfo* current_window;
    FileInfo* current_file;
    FileInfo* file_list;
    WindowInfo* window_list;
    int16_t window_count;
    int16_t file_count;
    int16_t next_arg;
    int16_t wildcard_active;
    int16_t arg_count;
    int16_t names_only; // 1 when "--" came first: no argument is an option, "-x" is a name
    char** arg_list;
    char wildcard_dir[NAME_SIZE];
    char find_data[FIND_DATA_SIZE];
    int16_t open_mode; // 5 text, 4 binary
    int16_t record_length;

    // Search and seize across files.
    int16_t sas_active;
    int16_t sas_next_arg;
    int16_t sas_arg_count;
    char** sas_arg_list;
    char sas_dir[NAME_SIZE];
    char sas_names[NAME_SIZE];
    char* sas_files[SAS_FILES];
    int16_t sas_wildcard;
    char sas_find_data[FIND_DATA_SIZE];
    int32_t sas_match_line_number;
    int16_t sas_match_col;
    LineNode* sas_match_line;

    int16_t block_marked;
    int16_t prompt_row;
    int16_t prompt_col;
    FileInfo* marked_file;
    char name_buffer[NAME_SIZE];

    // Find and replace.
    SearchPattern find_pattern;
    SearchPattern seize_pattern;
    char replace_find_text[PATTERN_SIZE];
    char replace_with_text[PATTERN_SIZE];
    int16_t replace_mode;
    int16_t replace_direction;

    int16_t page_overlap;
    LineNode* buffer_node;
    int16_t buffer_loaded;
    char line_buffer[LINE_BUFFER_SIZE];
    char expand_buffer[EXPAND_BUFFER_SIZE];
    int16_t buffer_length;
    int16_t expand_length;
    int16_t command;
    int16_t key;
    int16_t two_key_pending;
    int16_t two_key_first;
    int16_t search_message_shown;
    int16_t stop;
    volatile int16_t control_break;

    // Keystroke macros.
    int16_t recording_key;
    int16_t strokes_free;
    int16_t macro_record;
    int16_t macro_playing;
    int16_t macro_stack_top;
    int16_t macro_key;
    MacroReturn macro_stack[MACRO_STACK_SIZE];
};

extern EditorStatus editor_status;
