// The keys the key redefinition screen shows, in its order, with their marks.
#pragma once

#include <cstdint>

constexpr int KEY_DESCRIPTION_COUNT = 233;
constexpr int KEY_MARK_COLUMNS = 5;
constexpr int KEY_DESCRIPTION_SIZE = 40; // the marks, the longest name and the NUL

// The mark columns: 0 '*' once changed, 1 '£' (101-key keyboards only), 2 '§' (extended key),
// 3 '☺' (extended key the editor's keyboard hook supplies on 83/84-key keyboards).
constexpr char CHANGED_MARK = '*';
constexpr uint8_t MARK_101_KEYS = 156;
constexpr uint8_t MARK_EXTENDED = 21;
constexpr uint8_t MARK_HOOKED = 1;

struct KeyDescription {
    char text[KEY_DESCRIPTION_SIZE]; // code page 437: five mark columns, then the key's name
    int key_index;                   // KeyCode - 256
    uint8_t function;                // the FunctionCode bound to the key
};

// Fills descriptions with the 233 keys in display order, marks set, none changed, and
// every function 0.
void make_key_descriptions(KeyDescription (&descriptions)[KEY_DESCRIPTION_COUNT]);

// The name a FunctionCode shows as; a byte past the last command shows as FunctionCode 0.
const char* function_display_name(int function_code);

// One line of the key listing, LF-terminated: the description from its '☺' column on,
// right-aligned in 22 columns, then " =   " and the command's display name. Returns its length.
int key_listing_line(const KeyDescription& description, char* out, int size);
