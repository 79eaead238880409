// Character facts the text of a UTF-8 file needs: the cells a character takes on the screen,
// and simple case folding and mapping. From utf8proc's tables.
#pragma once

// 2 for an East Asian wide or fullwidth character and an emoji shown as one, 0 for a
// combining mark or another character that joins the one before it, 1 for the rest (also
// for what utf8proc gives no width, such as a control character or an unassigned one).
int char_cells(char32_t c);
// Whether c draws with the character before it instead of taking a cell of its own. A byte
// order mark never does: a character typed before it at the start of a file stays apart.
inline bool joins_previous(char32_t c) {
    return c != 0xFEFF && char_cells(c) == 0;
}
// Simple (one character for one) case mappings; c itself where it has none.
char32_t fold_case(char32_t c);
char32_t upper_case(char32_t c);
char32_t lower_case(char32_t c);
// Whether c is a letter (a category L character).
bool is_letter(char32_t c);
