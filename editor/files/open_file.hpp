// Opening files: creating the FileInfo, the first window, wild-card arguments.
#pragma once

#include "editor/state/records.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

struct WindowInfo;

int16_t create_file(const char* name, int16_t mode, int16_t record_length);
int16_t open_file(const char* name, int16_t kind, int16_t mode, int16_t record_length);
int16_t file_exists(const char* name);
// ".exe" and ".com" files are always opened as records.
bool is_program(const char* name);

// A list of names and wild-card patterns taken one name at a time: EditNextFile's arguments
// or search-and-seize's list. dir holds NAME_SIZE bytes, find_data FIND_DATA_SIZE.
struct ArgumentWalk {
    int16_t& next;
    int16_t count;
    char** list;
    int16_t& wildcard; // 1 while the matches of the entry at next are taken one by one
    char* dir;         // directory part of that entry
    char* find_data;
    bool take_missing; // a name that does not exist is taken (to make a new file)
};

// Takes the next name into candidate: 1 a name, 0 the list is used up. A pattern matching
// nothing is passed over with "Invalid path or file name " (shown with a window only); a
// name cut to fit candidate is refused where it is opened.
int next_candidate(WindowInfo* window, ArgumentWalk walk, char* candidate, size_t size);

int16_t EditFile(WindowInfo* window);
int16_t EditNextFile(WindowInfo* window); // also run with no window at start-up
// Why an argument at start-up was not opened ("'DIR' is a directory"), for the message the
// editor ends with when nothing opened; empty when none was refused.
const std::string& start_refusal();
