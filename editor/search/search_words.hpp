// The words of the search status field, each exactly as wide as the field.
#pragma once

constexpr char BLANK_SEARCH_STATUS[] = "          ";
constexpr char WRAPPED[] = "wrapped...";
constexpr char SEARCHING[] = "searching ";
constexpr char REPLACING[] = "replacing ";
constexpr char DIFFING[] = "diffing...";

// "wrapped..." in the Wrapped colour after a search that wrapped, else the blank field.
void show_search_status_word();
// The blank field in the ModeLine colour.
void blank_search_status();
