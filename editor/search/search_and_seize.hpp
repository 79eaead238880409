// Search-and-seize: the first file of a list that holds a string, opened on its first match.
#pragma once

#include <cstdint>

struct WindowInfo;

// Splits names at blanks and line feeds into sas_files (entries pointing into names, which
// is changed): the number of entries.
int split_names(char* names, char** entries, int room);

// Makes list (count entries) the list to search for seize_pattern's text, from its start.
void begin_seize_list(char** list, int count);

// DefineSearchAndSeize and RepeatSearchAndSeize. With no window (start-up, or after the last
// window was closed) the list is never asked for, nothing is warned about, and the file
// opens as the first window.
int16_t search_and_seize(WindowInfo* window);
