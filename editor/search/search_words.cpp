// The words of the search status field.
#include "editor/search/search_words.hpp"

#include "editor/display/status_line.hpp"
#include "editor/state/display_info.hpp"
#include "editor/state/editor_status.hpp"

// Writes the search status field, choosing between the wrap notice and blanks by
// search_message_shown; both texts fill the field, so neither leaves remains of the other.
void show_search_status_word() {
    if (editor_status.search_message_shown)
        show_search_status(WRAPPED, color(ColorEntry::Wrapped));
    else
        blank_search_status();
}

void blank_search_status() {
    show_search_status(BLANK_SEARCH_STATUS, color(ColorEntry::ModeLine));
}
